/*
 * Serves as the in-memory SettingsStorage for the shell tests: files are byte arrays keyed by
 * their exact path text, and folders are separator-terminated strings registered by writes,
 * addFolder or makeFolder. Before a run, tests can preset folders and make folder creation fail
 * with refuseFolder. Afterwards they can inspect written text and check whether a copy asked to
 * keep the file date.
 */
#pragma once

#include "QtPrinters.h"
#include "shell/SettingsStorage.h"

#include <QMap>
#include <QSet>

namespace shelltest {

// Settings files in memory, by path text: tests use Windows paths with drive letters on any machine.
class MemoryStorage : public shell::SettingsStorage {
public:
    std::optional<QByteArray> read(const QString& path) override
    {
        // Paths match as exact text, so different separators or letter case name different files.
        if (!m_files.contains(path))
            return std::nullopt;
        return m_files.value(path);
    }
    bool write(const QString& path, const QByteArray& bytes) override
    {
        if (m_readOnly.contains(folderOf(path)))
            return false;
        m_files.insert(path, bytes);
        // A successful write also makes its folder exist.
        m_folders.insert(folderOf(path));
        return true;
    }
    bool exists(const QString& path) override { return m_files.contains(path); }
    // Folders are normalized with a trailing backslash, so a path with and without it match, while
    // the same folder ending in '/' stays a separate entry.
    bool folderExists(const QString& path) override { return m_folders.contains(withSeparator(path)); }
    bool makeFolder(const QString& path) override
    {
        if (m_unmakeable.contains(withSeparator(path)))
            return false;
        m_folders.insert(withSeparator(path));
        return true;
    }
    bool copy(const QString& from, const QString& to, bool keepDate) override
    {
        if (!m_files.contains(from))
            return false;
        // The request to keep the date is recorded before the write, so it is noted even when the
        // write fails.
        if (keepDate)
            m_keptDates.insert(to);
        return write(to, m_files.value(from));
    }

    void addFolder(const QString& folder) { m_folders.insert(withSeparator(folder)); }
    void refuseFolder(const QString& folder) { m_unmakeable.insert(withSeparator(folder)); }
    // Contents are decoded as Latin-1, and a missing path gives an empty string.
    QString text(const QString& path) const { return QString::fromLatin1(m_files.value(path)); }
    bool keptDate(const QString& path) const { return m_keptDates.contains(path); }
    void remove(const QString& path) { m_files.remove(path); }

private:
    static QString withSeparator(const QString& path)
    {
        return path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('\\');
    }
    static QString folderOf(const QString& path)
    {
        // Takes the last separator of either kind; with none, lastIndexOf gives -1 and the folder
        // is empty, while C:\Data\a.ini gives C:\Data\.
        const qsizetype i = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
        return path.left(i + 1);
    }

    QMap<QString, QByteArray> m_files;
    QSet<QString> m_folders;
    QSet<QString> m_unmakeable;
    QSet<QString> m_readOnly;
    QSet<QString> m_keptDates;
};

} // namespace shelltest
