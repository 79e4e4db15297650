#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

namespace platform {
class Prompter;
}

namespace shell {

// The files behind the settings: on disk in the program, in memory in tests (where the paths can
// be Windows paths with drive letters on any machine).
class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;

    // nullopt when the file does not exist or cannot be read.
    virtual std::optional<QByteArray> read(const QString& path) = 0;
    virtual bool write(const QString& path, const QByteArray& bytes) = 0;
    virtual bool exists(const QString& path) = 0;
    virtual bool folderExists(const QString& path) = 0;
    virtual bool makeFolder(const QString& path) = 0;
    // Overwrites the target; keepDate keeps the source's modification time.
    virtual bool copy(const QString& from, const QString& to, bool keepDate) = 0;
};

// Files on disk. A pipe, device or folder in place of a settings file is neither read nor written
// (opening a pipe would wait for ever); a file is written whole or not at all (a full disk leaves
// the old one). With a prompter the user is told of either once per file.
class DiskStorage : public SettingsStorage {
public:
    explicit DiskStorage(platform::Prompter* prompter = nullptr)
        : m_prompter(prompter)
    {}

    std::optional<QByteArray> read(const QString& path) override;
    bool write(const QString& path, const QByteArray& bytes) override;
    bool exists(const QString& path) override;
    bool folderExists(const QString& path) override;
    bool makeFolder(const QString& path) override;
    bool copy(const QString& from, const QString& to, bool keepDate) override;

private:
    // False (and said once) for something that exists but is no plain file.
    bool plainOrMissing(const QString& path);

    platform::Prompter* m_prompter;
    QSet<QString> m_refused;
    QSet<QString> m_unwritten;
};

} // namespace shell
