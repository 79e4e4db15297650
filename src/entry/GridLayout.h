#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace entry {

// The column layout of a grid: its columns by field name in the order shown, each with its width
// and whether it is hidden. Stored as one line "Field:width,-Hidden:width,...".
struct GridLayout {
    struct Column {
        QString field;
        int width = 0;
        bool hidden = false;
        bool operator==(const Column&) const = default;
    };
    std::vector<Column> columns;
    bool operator==(const GridLayout&) const = default;

    QString encode() const;
    // The layout of a stored line for a grid with these fields; nullopt when the line is empty or
    // damaged (an unknown or repeated field, a width that is no positive number). Fields the line
    // does not name (columns added since it was stored) are left out: the grid keeps them as built.
    static std::optional<GridLayout> decode(const QString& line, const QStringList& fields);
};

} // namespace entry
