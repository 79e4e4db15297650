#pragma once

#include <QString>
#include <optional>

namespace shell {

// Position, size and state of a window as the settings file keeps it: "left,top,width,height,state"
// (state 0 normal, 1 minimized, 2 maximized). Values that are missing or not numbers are absent.
struct WindowPlacement {
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> state;

    static WindowPlacement parse(const QString& text);
    QString format() const;
    bool isEmpty() const { return !left && !top && !width && !height && !state; }
    bool operator==(const WindowPlacement&) const = default;
};

} // namespace shell
