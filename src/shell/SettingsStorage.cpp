/*
 * Implements the settings storage on disk. Every read and write first passes plainOrMissing(), and
 * copy() is a read followed by a write, so it inherits both checks and their warnings.
 */
#include "SettingsStorage.h"

#include "platform/Prompter.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

bool DiskStorage::plainOrMissing(const QString& path)
{
    const QFileInfo info(path);
    // A missing path counts as usable so that write() can create it. read() then fails at open and
    // returns nullopt.
    if (!info.exists() || info.isFile())
        return true;
    // m_refused remembers each path already warned about, so repeated loads and saves of that path
    // stay silent.
    if (m_prompter && !m_refused.contains(path)) {
        m_refused.insert(path);
        m_prompter->warning(QStringLiteral("Die Einstellungsdatei  \"%1\"  ist keine gewöhnliche Datei und wird weder "
                                           "gelesen noch geschrieben!\rLuvora arbeitet mit den Standardeinstellungen "
                                           "weiter.")
                                .arg(path));
    }
    return false;
}

std::optional<QByteArray> DiskStorage::read(const QString& path)
{
    if (!plainOrMissing(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool DiskStorage::write(const QString& path, const QByteArray& bytes)
{
    if (!plainOrMissing(path))
        return false;
    QString error;
    if (platform::writeWholeFile(path, bytes, &error))
        return true;
    // A full disk: the settings file keeps what it had, and the user hears of it once.
    if (m_prompter && !m_unwritten.contains(path)) {
        m_unwritten.insert(path);
        m_prompter->warning(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden!\r") + error);
    }
    return false;
}

bool DiskStorage::exists(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool DiskStorage::folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool DiskStorage::makeFolder(const QString& path)
{
    return QDir().mkpath(path);
}

bool DiskStorage::copy(const QString& from, const QString& to, bool keepDate)
{
    const auto bytes = read(from);
    if (!bytes || !write(to, *bytes))
        return false;
    // The date is set on a second open of the written target. Failing to set it still counts the
    // copy as a success.
    if (keepDate) {
        QFile target(to);
        if (target.open(QIODevice::ReadWrite))
            target.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    }
    return true;
}

} // namespace shell
