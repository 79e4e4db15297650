#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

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

class DiskStorage : public SettingsStorage {
public:
    std::optional<QByteArray> read(const QString& path) override;
    bool write(const QString& path, const QByteArray& bytes) override;
    bool exists(const QString& path) override;
    bool folderExists(const QString& path) override;
    bool makeFolder(const QString& path) override;
    bool copy(const QString& from, const QString& to, bool keepDate) override;
};

} // namespace shell
