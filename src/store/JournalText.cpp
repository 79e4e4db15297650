/*
 * Turns journal changes into short German text for the change log and pulls out the class, race
 * and sail number a change can be filtered by. Table names are matched without regard to case, row
 * keys are split at U+001F and their parts read with the key parsers of Keys, and field changes
 * are found by name through the schema's table definitions. actionText picks one change of an
 * action, names its row with rowText and describes it with changeText, which falls back to listing
 * the changed fields through fieldsText.
 */
#include "JournalText.h"

#include "Keys.h"
#include "Schema.h"

#include <algorithm>

namespace store::journaltext {

namespace {

// Searches six schema tables by name, ignoring case; any other table gives null, and callers then
// show field numbers instead of names and find no named fields.
const TableDef* defOf(const QString& table)
{
    for (const TableDef* def :
         {&schema::regatta(), &schema::klassen(), &schema::segler(), &schema::ergeb(), &schema::wf(), &schema::crew()})
        if (def->name.compare(table, Qt::CaseInsensitive) == 0)
            return def;
    return nullptr;
}

bool is(const QString& table, const char* name)
{
    return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString keyPart(const QString& key, int part)
{
    return key.section(QChar(0x1f), part, part);
}

// An entry key such as "00      4719GER&&&0300" becomes "GER 4719", a key without a country code
// just "4719"; a key that does not parse as an SSNr is shown trimmed as it is.
QString entryText(const QString& ssnr)
{
    const auto parts = keys::parseSSNr(ssnr);
    if (!parts)
        return ssnr.trimmed();
    return parts->nat.isEmpty() ? parts->sailNumber : parts->nat + QLatin1Char(' ') + parts->sailNumber;
}

// Invalid, null and empty-string values all read "(leer)", so a field cleared to an empty string
// and one set to null look the same.
QString valueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return QStringLiteral("(leer)");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("ja") : QStringLiteral("nein");
    return value.toString();
}

// Null when the table has no definition or when this change does not touch the named field.
const FieldChange* fieldNamed(const JournalChange& c, const TableDef* def, const char* name)
{
    if (!def)
        return nullptr;
    const int f = def->fieldIndex(QString::fromLatin1(name));
    for (const FieldChange& field : c.fields)
        if (field.field == f)
            return &field;
    return nullptr;
}

// An empty rank and "0" both mean the row has no rank.
QString rankText(const QVariant& rank)
{
    const QString t = rank.toString().trimmed();
    return t.isEmpty() || t == QLatin1String("0") ? QStringLiteral("ohne Rang") : QStringLiteral("Rang %1").arg(t);
}

// A result as a race shows it: the code when there is one, else the rank.
QString resultText(const FieldChange* code, const FieldChange* rank, bool after)
{
    // after chooses which side of the change is shown; a code of only blanks counts as none, so
    // the rank is used, e.g. code "" to "DNF" with rank 5 reads "Rang 5" before and "DNF" after.
    if (code) {
        const QVariant& c = after ? code->after : code->before;
        if (!c.toString().trimmed().isEmpty())
            return c.toString().trimmed();
    }
    if (rank)
        return rankText(after ? rank->after : rank->before);
    return QStringLiteral("ohne Code");
}

// Lists at most three fields; with more, the total is appended, so five changed fields give three
// entries and "... (5 Felder)". A field number outside the definition shows as "Feld n".
QString fieldsText(const JournalChange& c, const TableDef* def)
{
    QStringList parts;
    for (const FieldChange& f : c.fields) {
        const QString name = def && f.field >= 0 && f.field < def->fieldCount()
                                 ? def->fields[static_cast<size_t>(f.field)].name
                                 : QStringLiteral("Feld %1").arg(f.field);
        parts << QStringLiteral("%1 %2 → %3").arg(name, valueText(f.before), valueText(f.after));
        if (parts.size() == 3 && c.fields.size() > 3) {
            parts << QStringLiteral("... (%1 Felder)").arg(c.fields.size());
            break;
        }
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Each table's key is split into its parts: for Ergeb part 0 is the entry key and part 1 the race,
// shown as "?" when empty; an unknown table shows its name and the raw key.
QString rowText(const QString& table, const QString& key)
{
    if (is(table, "Ergeb")) {
        const QString race = keyPart(key, 1);
        return QStringLiteral("%1, Wf %2").arg(entryText(keyPart(key, 0)), race.isEmpty() ? QStringLiteral("?") : race);
    }
    if (is(table, "Segler"))
        return entryText(keyPart(key, 0));
    if (is(table, "Crew"))
        return QStringLiteral("%1 (Crew)").arg(entryText(keyPart(key, 0)));
    if (is(table, "Klassen"))
        return QStringLiteral("Klasse %1").arg(keyPart(key, 0));
    // A protocol key that does not parse as KlWf is shown raw after "Protokoll".
    if (is(table, "Wf")) {
        if (const auto parts = keys::parseKlWf(keyPart(key, 0)))
            return QStringLiteral("Klasse %1, Wf %2 (Protokoll)").arg(parts->classNumber).arg(parts->raceNumber);
        return QStringLiteral("Protokoll %1").arg(keyPart(key, 0));
    }
    if (is(table, "Regatta"))
        return QStringLiteral("Regatta-Kopf");
    return QStringLiteral("%1 %2").arg(table, key);
}

// Inserts and deletes are named by table alone, except that a new result also shows the result it
// was created with; updates fall through to the checks below.
QString changeText(const JournalChange& c)
{
    const TableDef* def = defOf(c.table);
    const bool entry = is(c.table, "Segler");
    switch (c.kind) {
    case ChangeKind::Insert:
        return entry ? QStringLiteral("Meldung angelegt")
               : is(c.table, "Ergeb")
                   ? QStringLiteral("Ergebnis angelegt: %1")
                         .arg(resultText(fieldNamed(c, def, "DNF"), fieldNamed(c, def, "GesegRang"), true))
               : is(c.table, "Klassen") ? QStringLiteral("Klasse angelegt")
               : is(c.table, "Wf")      ? QStringLiteral("Protokoll angelegt")
                                        : QStringLiteral("Datensatz angelegt");
    case ChangeKind::Delete:
        return entry                    ? QStringLiteral("Meldung gelöscht")
               : is(c.table, "Ergeb")   ? QStringLiteral("Ergebnis gelöscht")
               : is(c.table, "Klassen") ? QStringLiteral("Klasse gelöscht")
               : is(c.table, "Wf")      ? QStringLiteral("Protokoll gelöscht")
                                        : QStringLiteral("Datensatz gelöscht");
    case ChangeKind::Update:
        break;
    }
    if (is(c.table, "Ergeb")) {
        const FieldChange* code = fieldNamed(c, def, "DNF");
        const FieldChange* rank = fieldNamed(c, def, "GesegRang");
        if (code || rank) {
            const QString before = resultText(code, rank, false);
            const QString after = resultText(code, rank, true);
            // When code or rank changed but the shown result text is the same on both sides, the
            // plain field list is used instead.
            if (before != after)
                return QStringLiteral("%1 → %2").arg(before, after);
        }
    }
    return fieldsText(c, def);
}

QString actionText(const std::vector<JournalChange>& changes)
{
    if (changes.empty())
        return QStringLiteral("keine Änderung");
    // A result says more than the entry fields that staged it.
    const auto shown =
        std::find_if(changes.begin(), changes.end(), [](const JournalChange& c) { return is(c.table, "Ergeb"); });
    // With no result change the action's first change stands for it.
    const JournalChange& first = shown != changes.end() ? *shown : changes.front();
    QString text = QStringLiteral("%1: %2").arg(rowText(first.table, first.key), changeText(first));
    // Counts the changes not shown, in the singular for exactly one.
    if (changes.size() > 1)
        text += changes.size() == 2 ? QStringLiteral(" und 1 weitere Änderung")
                                    : QStringLiteral(" und %1 weitere Änderungen").arg(changes.size() - 1);
    return text;
}

// Klassen keys give their number directly, protocol keys the class part of KlWf, and every other
// table is read as an SSNr with its primary class; a key that parses as none of these gives 0.
int classOf(const JournalChange& c)
{
    const QString first = keyPart(c.key, 0);
    if (is(c.table, "Klassen"))
        return first.toInt();
    if (is(c.table, "Wf")) {
        const auto parts = keys::parseKlWf(first);
        return parts ? parts->classNumber : 0;
    }
    if (const auto parts = keys::parseSSNr(first))
        return parts->primaryClass;
    return 0;
}

// Only results and protocols carry a race; a non-numeric race part reads as 0.
int raceOf(const JournalChange& c)
{
    if (is(c.table, "Ergeb"))
        return keyPart(c.key, 1).toInt();
    if (is(c.table, "Wf")) {
        const auto parts = keys::parseKlWf(keyPart(c.key, 0));
        return parts ? parts->raceNumber : 0;
    }
    return 0;
}

// Only entry, result and crew keys start with an SSNr; other tables give an empty string.
QString sailNumberOf(const JournalChange& c)
{
    if (is(c.table, "Segler") || is(c.table, "Ergeb") || is(c.table, "Crew"))
        if (const auto parts = keys::parseSSNr(keyPart(c.key, 0)))
            return parts->sailNumber;
    return {};
}

} // namespace store::journaltext
