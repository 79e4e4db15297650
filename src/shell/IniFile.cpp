#include "IniFile.h"

#include "SettingsStorage.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"

// Our files are single-byte text that we convert ourselves: SimpleIni's own converters are not needed.
// Debian's header keeps the template bodies behind SI_IMPLEMENTATION.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <climits>
#include <list>
#include <string>

namespace shell {

namespace {

std::string bytesOf(const QString& text)
{
    return platform::cp1252::encode(text).toStdString();
}

QString textOf(const char* bytes)
{
    return platform::cp1252::decode(QByteArray(bytes));
}

} // namespace

struct IniFile::Data {
    Data()
    {
        // Single-byte text: SimpleIni keeps the bytes as they are and we convert them ourselves.
        ini.SetUnicode(false);
        ini.SetMultiKey(false);
        ini.SetSpaces(false);
    }
    CSimpleIniA ini; // the variant that matches names without regard to case
};

IniFile::IniFile()
    : m_data(std::make_unique<Data>())
{}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IniFile IniFile::load(SettingsStorage& storage, const QString& path)
{
    IniFile file;
    if (const auto bytes = storage.read(path))
        file.parse(*bytes);
    return file;
}

bool IniFile::save(SettingsStorage& storage, const QString& path) const
{
    return storage.write(path, serialize());
}

void IniFile::parse(const QByteArray& bytes)
{
    m_data->ini.Reset();
    // A damaged file reads as far as it can be read; what cannot be read counts as missing.
    m_data->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QByteArray IniFile::serialize() const
{
    std::string out;
    m_data->ini.Save(out, false);
    QByteArray bytes = QByteArray::fromStdString(out);
    // Windows line ends, as every settings file of the program has.
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    return bytes;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return m_data->ini.GetValue(bytesOf(section).c_str(), bytesOf(key).c_str(), nullptr) != nullptr;
}

QString IniFile::text(const QString& section, const QString& key, const QString& fallback) const
{
    const char* value = m_data->ini.GetValue(bytesOf(section).c_str(), bytesOf(key).c_str(), nullptr);
    return value ? textOf(value) : fallback;
}

bool IniFile::boolean(const QString& section, const QString& key, bool fallback) const
{
    const QString value = text(section, key).trimmed().toLower();
    if (value.isEmpty())
        return fallback;
    if (value == QStringLiteral("1") || value == QStringLiteral("true") || value == QStringLiteral("yes") ||
        value == QStringLiteral("on") || value == QStringLiteral("ja"))
        return true;
    if (value == QStringLiteral("0") || value == QStringLiteral("false") || value == QStringLiteral("no") ||
        value == QStringLiteral("off") || value == QStringLiteral("nein"))
        return false;
    return fallback;
}

int IniFile::integer(const QString& section, const QString& key, int fallback) const
{
    const auto value = platform::numbers::parseInteger(text(section, key));
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return fallback;
    return static_cast<int>(*value);
}

double IniFile::real(const QString& section, const QString& key, double fallback) const
{
    const auto value = platform::numbers::parseDecimal(text(section, key));
    return value ? *value : fallback;
}

void IniFile::setText(const QString& section, const QString& key, const QString& value)
{
    // A line break in a value would start a new line of the file; it becomes a blank.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_data->ini.SetValue(bytesOf(section).c_str(), bytesOf(key).c_str(), bytesOf(flat).c_str());
}

void IniFile::setBoolean(const QString& section, const QString& key, bool value)
{
    setText(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::setInteger(const QString& section, const QString& key, int value)
{
    setText(section, key, QString::number(value));
}

void IniFile::setReal(const QString& section, const QString& key, double value)
{
    setText(section, key, platform::numbers::formatShortest(value));
}

void IniFile::remove(const QString& section, const QString& key)
{
    m_data->ini.Delete(bytesOf(section).c_str(), bytesOf(key).c_str());
}

QStringList IniFile::sections() const
{
    CSimpleIniA::TNamesDepend names;
    m_data->ini.GetAllSections(names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& n : names)
        out << textOf(n.pItem);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    CSimpleIniA::TNamesDepend names;
    m_data->ini.GetAllKeys(bytesOf(section).c_str(), names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& n : names)
        out << textOf(n.pItem);
    return out;
}

} // namespace shell
