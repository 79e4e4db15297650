#pragma once

#include "FileDialogs.h"

#include <QStringList>

namespace platform {

// The batch tool names its files on the command line; each dialog takes the next name given.
// When none is left the dialog counts as cancelled.
class ConsoleFileDialogs : public FileDialogs {
public:
    explicit ConsoleFileDialogs(QStringList answers = {});

    void push(const QString& answer) { m_answers.append(answer); }

    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;

private:
    std::optional<QString> next();
    QStringList m_answers;
};

} // namespace platform
