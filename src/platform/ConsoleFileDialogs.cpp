/*
 * Answers every open, save and folder dialog with the next queued name, first in, first out,
 * ignoring what the request shows; an empty queue gives an empty optional, so the dialog reads as
 * cancelled.
 */
#include "ConsoleFileDialogs.h"

#include <utility>

namespace platform {

ConsoleFileDialogs::ConsoleFileDialogs(QStringList answers)
    : m_answers(std::move(answers))
{}

std::optional<QString> ConsoleFileDialogs::next()
{
    // With no name left, each later dialog also gets nullopt.
    if (m_answers.isEmpty())
        return std::nullopt;
    return m_answers.takeFirst();
}

std::optional<QString> ConsoleFileDialogs::openFile(const FileDialogRequest&)
{
    return next();
}
std::optional<QString> ConsoleFileDialogs::saveFile(const FileDialogRequest&)
{
    return next();
}
std::optional<QString> ConsoleFileDialogs::chooseFolder(const QString&, const QString&)
{
    return next();
}

} // namespace platform
