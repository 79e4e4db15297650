#include "QtFileDialogs.h"

#include "DialogOwner.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

namespace platform::ui {

namespace {

QString bothCases(const QString& patterns)
{
    QStringList out;
    const QStringList parts = patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        if (!out.contains(p))
            out << p;
        const QString upper = p.toUpper();
        const QString lower = p.toLower();
        if (!out.contains(lower))
            out << lower;
        if (!out.contains(upper))
            out << upper;
    }
    return out.join(QLatin1Char(' '));
}

// Work follows a chosen file at once: the window is painted again where the dialog stood first,
// so that the dialog does not seem to hang on the screen while the file is read or written.
std::optional<QString> chosenFile(const QString& chosen)
{
    if (chosen.isEmpty())
        return std::nullopt;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return chosen;
}

} // namespace

QString QtFileDialogs::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (patterns.isEmpty()) {
            if (!description.isEmpty())
                out << description;
            continue;
        }
        // The description names its patterns in brackets for the reader; Qt takes them from there.
        const int bracket = description.lastIndexOf(QLatin1Char('('));
        if (bracket >= 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(bracket).trimmed();
        out << QStringLiteral("%1 (%2)").arg(description, bothCases(patterns));
    }
    return out.join(QStringLiteral(";;"));
}

QString QtFileDialogs::startPath(const FileDialogRequest& request)
{
    if (request.fileName.isEmpty())
        return request.folder;
    if (QDir::isAbsolutePath(request.fileName) || request.folder.isEmpty())
        return request.fileName;
    return QDir(request.folder).filePath(request.fileName);
}

std::optional<QString> QtFileDialogs::openFile(const FileDialogRequest& request)
{
    const NormalCursor pointer;
    return chosenFile(QFileDialog::getOpenFileName(dialogOwner(m_parent), request.title, startPath(request),
                                                   qtFilter(request.filter)));
}

std::optional<QString> QtFileDialogs::saveFile(const FileDialogRequest& request)
{
    const QString filters = qtFilter(request.filter);
    QString selected;
    const NormalCursor pointer;
    const QString chosen = QFileDialog::getSaveFileName(dialogOwner(m_parent), request.title, startPath(request),
                                                        filters, &selected, QFileDialog::DontConfirmOverwrite);
    if (!chosenFile(chosen))
        return std::nullopt;
    if (!request.suffixFromFilter)
        return chosen;
    // The entries of the Qt filter stand in the same order as those of ours.
    const int index = filters.split(QStringLiteral(";;")).indexOf(selected);
    return withFilterSuffix(chosen, request.filter, index < 0 ? 0 : index);
}

std::optional<QString> QtFileDialogs::chooseFolder(const QString& title, const QString& folder)
{
    const NormalCursor pointer;
    return chosenFile(QFileDialog::getExistingDirectory(dialogOwner(m_parent), title, folder));
}

} // namespace platform::ui
