/*
 * Holds the fixed list of importable entry fields and reads an INI-style mapping that gives each
 * field a CSV column. parse() rebuilds the column list from lines, keeps only the named section
 * and sorts the result, so columns(), highestColumn() and fieldList() see ascending columns;
 * read() only loads a file's lines first. Columns refer to their fields by index into labels(), so
 * that list's order must not change while a mapping is held. Static helpers produce the default
 * general mapping text and install the service mapping that is shipped as a Qt resource.
 */
#include "ImportMapping.h"

#include "platform/TextFile.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <set>

// Resources of a static library are registered by hand, outside any namespace.
static void initImportResources()
{
    Q_INIT_RESOURCE(import);
}

namespace entry {

const QString ImportMapping::kSection = QStringLiteral("MeldeDatenfelder in der CSV-Datei");
const QString ImportMapping::kGeneralFile = QStringLiteral("MeldeDaten.ini");
const QString ImportMapping::kServiceFile = QStringLiteral("MeldeDatenNennwerk.ini");
const QString ImportMapping::kServiceBackup = QStringLiteral("MeldeDatenNennwerkBU.ini");
const QString ImportMapping::kShippedService = QStringLiteral(":/import/MeldeDatenNennwerk.ini");

const std::vector<ImportLabel>& ImportMapping::labels()
{
    // Built once on the first call. The third value is how many characters of a value are kept,
    // for example 10 for Segel-Nr.
    static const std::vector<ImportLabel> list = {
        {QStringLiteral("Primärklassen-Nr"), QStringLiteral("PKl"), 2},
        {QStringLiteral("LandesKenner"), QStringLiteral("Nat"), 3},
        {QStringLiteral("Segel-Nr"), QStringLiteral("SNr"), 10},
        {QStringLiteral("Yacht-Name"), QStringLiteral("YachtName"), 16},
        {QStringLiteral("Steuermann-Name"), QStringLiteral("StmName"), 20},
        {QStringLiteral("Steuermann-Vorname"), QStringLiteral("StmVName"), 15},
        {QStringLiteral("Steuermann-Geburtstag"), QStringLiteral("StmJGL"), 10},
        {QStringLiteral("Steuermann-Jahrgang"), QStringLiteral("StmJG"), 4},
        {QStringLiteral("Steuermann-Club"), QStringLiteral("StmClub"), 8},
        {QStringLiteral("Steuermann-DSV-Nr"), QStringLiteral("StmDSV"), 5},
        {QStringLiteral("Vorschoter-Name"), QStringLiteral("VschName"), 20},
        {QStringLiteral("Vorschoter-Vorname"), QStringLiteral("VschVName"), 15},
        {QStringLiteral("Vorschoter-Geburtstag"), QStringLiteral("VschJGL"), 10},
        {QStringLiteral("Vorschoter-Jahrgang"), QStringLiteral("VschJG"), 4},
        {QStringLiteral("Vorschoter-Club"), QStringLiteral("VschClub"), 8},
        {QStringLiteral("Vorschoter-DSV-Nr"), QStringLiteral("VschDSV"), 5},
        {QStringLiteral("3.Crew-Name"), QStringLiteral("Vsch2Name"), 20},
        {QStringLiteral("3.Crew-Vorname"), QStringLiteral("Vsch2VName"), 15},
        {QStringLiteral("3.Crew-Geburtstag"), QStringLiteral("Vsch2JGL"), 10},
        {QStringLiteral("3.Crew-Jahrgang"), QStringLiteral("Vsch2JG"), 4},
        {QStringLiteral("3.Crew-Club"), QStringLiteral("Vsch2Club"), 8},
        {QStringLiteral("3.Crew-DSV-Nr"), QStringLiteral("Vsch2DSV"), 5},
        {QStringLiteral("Boots-Typ"), QStringLiteral("Boot"), 30},
        {QStringLiteral("Yardstick"), QStringLiteral("Ystck"), 3},
        {QStringLiteral("Yst-Korrektur"), QStringLiteral("YstckK"), 2},
        {QStringLiteral("Yst-Korrekturgrund"), QStringLiteral("YKGrund"), 16},
        {QStringLiteral("Steuermann-Strasse"), QStringLiteral("StmStrasse"), 30},
        {QStringLiteral("Steuermann-PLZ-Ort"), QStringLiteral("StmPLZOrt"), 30},
        {QStringLiteral("Steuermann-Telefon"), QStringLiteral("StmTel"), 16},
        {QStringLiteral("Steuermann-EMail"), QStringLiteral("StmEMail"), 35},
        {QStringLiteral("Steuermann-Sonstiges"), QStringLiteral("Sonstiges"), 12},
    };
    return list;
}

bool ImportMapping::parse(const QStringList& lines, QString* error)
{
    // Both results start empty, so a refused mapping never mixes with an earlier one. fail()
    // clears the columns again but keeps the keys already listed as unknown.
    m_columns.clear();
    m_unknown.clear();
    const auto fail = [&](const QString& text) {
        m_columns.clear();
        if (error)
            *error = text;
        return false;
    };
    const auto& all = labels();
    std::set<int> usedLabels;
    std::set<int> usedColumns;
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A section header switches matching on or off. Only keys under the section named kSection
        // count, compared without case and with spaces inside the brackets ignored.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without '=' is a key with an empty value, which leaves that label unimported.
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        int index = -1;
        // Labels are compared without case, so "segel-nr" still finds Segel-Nr.
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].label.compare(key, Qt::CaseInsensitive) == 0)
                index = static_cast<int>(i);
        if (index < 0) {
            m_unknown << key;
            continue;
        }
        // The first key of a label counts, as an INI reader finds it.
        if (!usedLabels.insert(index).second || value.isEmpty())
            continue;
        bool ok = false;
        const int column = value.toInt(&ok);
        // For example, "Segel-Nr=3" gives column 3 for label index 2, while "Segel-Nr=0" or
        // "Segel-Nr=abc" refuses the whole mapping.
        if (!ok || column < 1 || column > 99)
            return fail(QStringLiteral("In der Ini-Datei ist für das Feld  \"%1\"  keine gültige Spalten-Nr "
                                       "angegeben (\"%2\").\rGültig sind die Zahlen 1 bis 99.")
                            .arg(all[static_cast<size_t>(index)].label, value));
        if (!usedColumns.insert(column).second)
            return fail(QStringLiteral("In der Ini-Datei ist die Spalte  %1  mehreren Feldern zugeordnet "
                                       "(zuletzt  \"%2\").\rJede Spalte der CSV-Datei kann nur ein Feld füllen.")
                            .arg(column)
                            .arg(all[static_cast<size_t>(index)].label));
        m_columns.push_back({column, index});
    }
    // Sorting lets highestColumn() read the last element and lets fieldList() show the columns in
    // file order.
    std::sort(m_columns.begin(), m_columns.end(), [](const Column& a, const Column& b) { return a.column < b.column; });
    return true;
}

bool ImportMapping::read(const QString& path, QString* error)
{
    QStringList lines;
    if (!platform::textfile::readLines(path, lines, error)) {
        m_columns.clear();
        m_unknown.clear();
        return false;
    }
    return parse(lines, error);
}

bool ImportMapping::isMapped(const QString& field) const
{
    const auto& all = labels();
    for (const Column& c : m_columns)
        if (all[static_cast<size_t>(c.labelIndex)].field == field)
            return true;
    return false;
}

QStringList ImportMapping::fieldList() const
{
    QStringList rows;
    for (const Column& c : m_columns)
        rows << QStringLiteral("%1\t%2")
                    .arg(c.column, 2, 10, QLatin1Char('0'))
                    .arg(labels()[static_cast<size_t>(c.labelIndex)].label);
    return rows;
}

QStringList ImportMapping::defaultFileLines()
{
    QStringList lines;
    // The hint lines end in '=' and stand under [Hinweis], outside kSection, so parse() skips
    // them.
    lines << QStringLiteral("[Hinweis]")
          << QStringLiteral(
                 "Die Reihenfolge der Felder der CSV-Datei mit der entsprechenden Ziffer rechts vom Feldnamen=")
          << QStringLiteral("eingeben. Felder, die in der CSV-Datei nicht vorkommen, erhalten keine Ziffer.=")
          << QStringLiteral("Zum Schluß die Ini-Datei speichern.=") << QString()
          << QStringLiteral("[%1]").arg(kSection);
    // Each birth year stands before the birth date of the same person.
    std::vector<ImportLabel> ordered = labels();
    // Each birth date (…JGL) that is followed directly by a birth year (…JG) trades places with
    // it, for example Steuermann-Geburtstag and Steuermann-Jahrgang. At the next step the date is
    // followed by the club, so no second swap happens.
    for (size_t i = 0; i + 1 < ordered.size(); ++i)
        if (ordered[i].field.endsWith(QStringLiteral("JGL")) && ordered[i + 1].field.endsWith(QStringLiteral("JG")))
            std::swap(ordered[i], ordered[i + 1]);
    for (const ImportLabel& l : ordered)
        lines << (l.field == QStringLiteral("Nat") ? QStringLiteral("Landeskenner") : l.label) + QLatin1Char('=');
    return lines;
}

QByteArray ImportMapping::shippedServiceFile()
{
    initImportResources();
    QFile file(kShippedService);
    // Returns empty bytes when the resource cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ImportMapping::installDefaults(const QString& folder, QString* error)
{
    const QDir dir(folder);
    const QByteArray service = shippedServiceFile();
    // The service file and its backup both get the same shipped text. An existing file is not
    // touched, and the first failed write ends the loop with false.
    for (const QString& name : {kServiceFile, kServiceBackup}) {
        const QString path = dir.filePath(name);
        if (QFileInfo::exists(path))
            continue;
        if (!platform::writeWholeFile(path, service, error))
            return false;
    }
    return true;
}

} // namespace entry
