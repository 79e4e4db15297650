#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// What an open or save dialog is asked to show.
struct FileDialogRequest {
    QString title;
    QString filter;   // "Beschreibung (*.ext)|*.ext"
    QString folder;   // initial folder
    QString fileName; // preset file name
    // Save dialogs: a name typed without extension gets the extension of the chosen filter.
    bool suffixFromFilter = false;
};

// The name with the extension of filter entry `filterIndex` ("*.txt" gives ".txt") when it has none.
// A name with an extension, a pattern without one ("*.*") and an unknown entry leave it as it is.
inline QString withFilterSuffix(const QString& name, const QString& filter, int filterIndex)
{
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    const QStringList parts = filter.split(QLatin1Char('|'));
    const int at = filterIndex * 2 + 1;
    if (filterIndex < 0 || at >= parts.size())
        return name;
    const QString pattern = parts[at].trimmed().section(QLatin1Char(';'), 0, 0).trimmed();
    if (!pattern.startsWith(QLatin1String("*.")))
        return name;
    const QString suffix = pattern.mid(2);
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
        return name;
    return name + QLatin1Char('.') + suffix;
}

// File and folder choice. An empty optional means the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& folder) = 0;
};

} // namespace platform
