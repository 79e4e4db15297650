#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace shell {

class SettingsStorage;

// One INI file in memory: sections in brackets, lines key=value, section and key names matched
// without regard to case, order kept. The file is Windows-1252 text. A missing key reads as the
// default; logical values are written as 1 and 0, decimal numbers with a comma.
class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    // Reads the file through the storage; a missing or unreadable file gives an empty one.
    static IniFile load(SettingsStorage& storage, const QString& path);
    bool save(SettingsStorage& storage, const QString& path) const;

    void parse(const QByteArray& bytes);
    QByteArray serialize() const;

    bool hasKey(const QString& section, const QString& key) const;
    QString text(const QString& section, const QString& key, const QString& fallback = QString()) const;
    bool boolean(const QString& section, const QString& key, bool fallback = false) const;
    int integer(const QString& section, const QString& key, int fallback = 0) const;
    double real(const QString& section, const QString& key, double fallback = 0) const;

    void setText(const QString& section, const QString& key, const QString& value);
    void setBoolean(const QString& section, const QString& key, bool value);
    void setInteger(const QString& section, const QString& key, int value);
    void setReal(const QString& section, const QString& key, double value);
    void remove(const QString& section, const QString& key);

    QStringList sections() const;
    QStringList keys(const QString& section) const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

} // namespace shell
