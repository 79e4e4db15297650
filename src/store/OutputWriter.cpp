/*
 * Guards writes of output files. check() refuses a path that belongs to a locked file group, or
 * that exists but is no plain file. It shows the reason through the prompter and keeps it in
 * m_lastError. mayWrite() adds the overwrite question for an existing file. write() runs check()
 * again, then writes the bytes whole through platform::writeWholeFile, and on failure shows the
 * given failure text joined to the reason.
 */
#include "OutputWriter.h"

#include "FileGroup.h"
#include "platform/Prompter.h"
#include "platform/WholeFile.h"

#include <QFileInfo>

namespace store {

const QString OutputWriter::kOverwriteQuestion =
    QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");

bool OutputWriter::check(const QString& path)
{
    const QFileInfo info(path);
    // Cleared first, because the emptiness of m_lastError after the two tests below decides the
    // result; a reason left over from an earlier call would otherwise refuse this path.
    m_lastError.clear();
    if (FileGroup::isFileOfALockedGroup(path))
        m_lastError = QStringLiteral("Die Datei  \"%1\"  gehört zu einer geöffneten Datei-Gruppe und wird nicht "
                                     "überschrieben!")
                          .arg(info.absoluteFilePath());
    else if (info.exists() && !info.isFile())
        m_lastError = QStringLiteral("\"%1\"  ist keine gewöhnliche Datei und wird nicht überschrieben!")
                          .arg(info.absoluteFilePath());
    if (m_lastError.isEmpty())
        return true;
    m_prompter.error(m_lastError);
    return false;
}

OutputWriter::Permission OutputWriter::mayWrite(const QString& path)
{
    if (!check(path))
        return Permission::Refused;
    // Only an existing plain file gets the question; a path that does not exist yet is granted at
    // once.
    if (!QFileInfo::exists(path))
        return Permission::Granted;
    return m_prompter.ask(platform::MessageKind::Warning, kOverwriteQuestion, platform::Buttons::YesNo) ==
                   platform::Answer::Yes
               ? Permission::Granted
               : Permission::Declined;
}

bool OutputWriter::write(const QString& path, const QByteArray& bytes, const QString& failure)
{
    if (!check(path))
        return false;
    if (platform::writeWholeFile(path, bytes, &m_lastError))
        return true;
    // An empty failure text shows the bare reason; otherwise the text and the reason are joined by
    // a carriage return.
    m_prompter.error(failure.isEmpty() ? m_lastError : failure + QLatin1Char('\r') + m_lastError);
    return false;
}

} // namespace store
