#pragma once

#include "platform/FileDialogs.h"

#include <QPointer>
#include <QWidget>

namespace platform::ui {

// Open, save and folder dialogs of the system. The program asks its own overwrite questions,
// so the save dialog does not. A dialog opens above the window it comes from (see dialogOwner).
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr)
        : m_parent(parent)
    {}

    void setParent(QWidget* parent) { m_parent = parent; }

    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;

    // "Regatta-Daten (*.r04)|*.r04|Alle (*.*)|*.*" as Qt writes it: "Regatta-Daten (*.r04 *.R04);;Alle (*.*)".
    // Patterns are given in both cases, as file names on Windows match either.
    static QString qtFilter(const QString& filter);
    // The folder and the preset name as one start path.
    static QString startPath(const FileDialogRequest& request);

private:
    QPointer<QWidget> m_parent;
};

} // namespace platform::ui
