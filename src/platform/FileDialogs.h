#pragma once

#include <QString>
#include <optional>

namespace platform {

// What an open or save dialog is asked to show.
struct FileDialogRequest {
    QString title;
    QString filter;   // "Beschreibung (*.ext)|*.ext"
    QString folder;   // initial folder
    QString fileName; // preset file name
};

// File and folder choice. An empty optional means the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& folder) = 0;
};

} // namespace platform
