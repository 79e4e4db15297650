/*
 * Gathers what the list writers read about one class of the open regatta into a ListContext, and
 * holds shared helpers for list types, person names, file names and number texts. The constructor
 * reads the header, the class row, the entries, crews, race protocols and clubs once from the
 * DataModule into Records and hashes. After that the accessors only look up these copies and
 * return the empty m_none when a key is missing. A Record reads a field by name through its table
 * definition. It gives empty text, zero or false when the definition or the field is missing.
 */
#include "output/ListContext.h"

#include "platform/Numbers.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"
#include "store/Fields.h"
#include "store/Keys.h"

#include <algorithm>

namespace output {

namespace {

// The class fields of an entry: primary class and secondary classes 1 to 5.
constexpr store::Field<store::field::Segler> kClassFields[] = {store::field::segler::PKl, store::field::segler::SK1,
                                                               store::field::segler::SK2, store::field::segler::SK3,
                                                               store::field::segler::SK4, store::field::segler::SK5};

// The Record holds its own Row value next to a pointer to the table definition.
Record recordOf(const store::Table& table, const store::Row& row)
{
    return Record{&table.def(), row};
}

// Removes only leading U+0020 blanks; tabs and trailing blanks stay. Example: "  Anna " gives
// "Anna ".
QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

// Nine list types have a text form; prize-giving and press lists have none.
bool hasTextForm(int listType)
{
    using namespace listtype;
    return listType == kEntryList || listType == kSingleRace || listType == kThreeRaces || listType == kFourRaces ||
           listType == kFourRacesYardstick || listType == kSixRaces || listType == kFifteenRaces ||
           listType == kCertificates || listType == kTeamResults;
}

// Certificates are text only. Prize-giving and press lists are HTML only, and the other text-form
// types have both.
bool hasHtmlForm(int listType)
{
    using namespace listtype;
    return listType != kCertificates && (hasTextForm(listType) || listType == kPrizeGiving || listType == kPress);
}

// The field index is looked up by name on every call. An unknown field or a record without
// definition gives an empty string instead of failing, so writers can read columns a table may
// lack.
QString Record::text(const char* field) const
{
    if (!def)
        return {};
    const int i = def->fieldIndex(QString::fromLatin1(field));
    return i < 0 ? QString() : row[static_cast<size_t>(i)].toString();
}

// Same lookup as text(); missing gives 0.0.
double Record::real(const char* field) const
{
    if (!def)
        return 0.0;
    const int i = def->fieldIndex(QString::fromLatin1(field));
    return i < 0 ? 0.0 : row[static_cast<size_t>(i)].toDouble();
}

// Same lookup as text(); missing gives 0.
int Record::integer(const char* field) const
{
    if (!def)
        return 0;
    const int i = def->fieldIndex(QString::fromLatin1(field));
    return i < 0 ? 0 : row[static_cast<size_t>(i)].toInt();
}

// False both for a missing field and for a stored false value, so the caller cannot tell them
// apart.
bool Record::flag(const char* field) const
{
    if (!def)
        return false;
    const int i = def->fieldIndex(QString::fromLatin1(field));
    return i >= 0 && row[static_cast<size_t>(i)].toBool();
}

// 1 is intermediate and 2 is final; every other value, 0 and negatives included, is preliminary.
ResultStatus storedResultStatus(int value)
{
    return value == 1 ? ResultStatus::Intermediate : value == 2 ? ResultStatus::Final : ResultStatus::Preliminary;
}

// The request is left unchanged when Klassen is closed or has no row for the class; otherwise
// status and endBlocks are overwritten. endBlocks is clamped to 0..7, the sums of the EndBlock
// values 1, 2 and 4; a stored 9 gives 7.
void loadClassPrintSettings(store::DataModule& dm, int classNumber, ListRequest& request)
{
    const store::Table& klassen = dm.table(store::TableId::Klassen);
    if (!klassen.isOpen())
        return;
    const auto id = klassen.findKey({classNumber});
    if (!id)
        return;
    const Record r{&klassen.def(), *klassen.row(*id)};
    request.status = storedResultStatus(r.integer("Erg_Status"));
    request.endBlocks = std::clamp(r.integer("DrProtokoll"), 0, 7);
}

ListContext::ListContext(store::DataModule& dm, int classNumber, std::optional<Language> language)
    : m_classNumber(classNumber)
{
    // An undefined class keeps a default-constructed ClassSetting, which persons() and the other
    // class getters then read.
    if (dm.classSettings().isDefined(classNumber))
        m_setting = dm.classSettings()[classNumber];
    const store::Table& header = dm.table(store::TableId::Regatta);
    if (header.isOpen() && !header.rows().empty())
        m_header = recordOf(header, header.rows().begin()->second);
    // The labels come from the header's Sprache, Wind and Bahn texts, which are empty without a
    // header row; an explicit language is set afterwards, so it wins over Sprache.
    m_labels = OutputLabels::forRegatta(m_header.text("Sprache"), m_header.text("Wind"), m_header.text("Bahn"));
    if (language)
        m_labels.setLanguage(*language);

    const store::Table& klassen = dm.table(store::TableId::Klassen);
    if (klassen.isOpen())
        if (const auto id = klassen.findKey({classNumber}))
            m_class = recordOf(klassen, *klassen.row(*id));

    const store::Table& segler = dm.table(store::TableId::Segler);
    if (segler.isOpen()) {
        const QString number = QString::number(classNumber);
        // An entry belongs to the class when any of its six class fields, trimmed, equals the
        // number as text; for class 3 a stored "03" does not match. The hash is keyed by SSNr, and
        // a later row with the same SSNr replaces the earlier one.
        for (const auto& [id, row] : segler.rows()) {
            bool member = false;
            for (const auto f : kClassFields)
                member = member || row[f.at()].toString().trimmed() == number;
            if (member)
                m_entries.insert(row[store::field::segler::SSNr.at()].toString(), recordOf(segler, row));
        }
    }
    const store::Table& crew = dm.table(store::TableId::Crew);
    // persons() reads m_setting, which is filled above. Crew rows are loaded only for classes of
    // four or more persons, because only persons 4 to 6 come from Crew; rows whose SSNr is not an
    // entry of the class are skipped.
    if (crew.isOpen() && persons() >= 4) {
        for (const auto& [id, row] : crew.rows()) {
            const QString key = row[store::field::crew::SSNr.at()].toString();
            if (m_entries.contains(key))
                m_crews.insert(key, recordOf(crew, row));
        }
    }
    // Races 1 to 15 are looked up by the key buildKlWf builds from class, race, 'G' and 1; races
    // without a row stay absent, and protocol() then gives m_none.
    const store::Table& wf = dm.table(store::TableId::Wf);
    if (wf.isOpen())
        for (int race = 1; race <= 15; ++race)
            if (const auto id =
                    wf.findKey({store::keys::buildKlWf(classNumber, QString::number(race), QLatin1Char('G'), 1)}))
                m_protocols[race] = recordOf(wf, *wf.row(*id));
    const store::Table& clubs = dm.table(store::TableId::Clubs);
    if (clubs.isOpen()) {
        using namespace store::field::clubs;
        // The key is the trimmed, upper-cased code, a tab and the trimmed DSV number. With
        // duplicate keys the first row wins, because of the contains check.
        for (const auto& [id, row] : clubs.rows()) {
            const QString k = row[Club.at()].toString().trimmed().toUpper() + QLatin1Char('\t') +
                              row[DSVNr.at()].toString().trimmed();
            if (!m_clubs.contains(k))
                m_clubs.insert(k, row[ClubName.at()].toString());
        }
    }
}

// Returns a reference to m_none on a miss; its null definition makes isEmpty() true and every read
// empty.
const Record& ListContext::entry(const QString& key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? m_none : *it;
}

const Record& ListContext::crew(const QString& key) const
{
    const auto it = m_crews.constFind(key);
    return it == m_crews.constEnd() ? m_none : *it;
}

const Record& ListContext::protocol(int race) const
{
    const auto it = m_protocols.find(race);
    return it == m_protocols.end() ? m_none : it->second;
}

// The pointers point into m_entries, so they hold only while this context lives. Sort key:
// YachtName when YachtNa_SNr and YNameListe are set, else Sonstiges when ResB5 and ResB6 are set,
// else SSNr; ties go by SSNr. QString's < compares code units, so "10" sorts before "9".
std::vector<const Record*> ListContext::classEntries() const
{
    std::vector<const Record*> rows;
    rows.reserve(static_cast<size_t>(m_entries.size()));
    for (const Record& r : m_entries)
        rows.push_back(&r);
    const char* order = "SSNr";
    if (option("YachtNa_SNr") && option("YNameListe"))
        order = "YachtName";
    else if (option("ResB5") && option("ResB6"))
        order = "Sonstiges";
    std::stable_sort(rows.begin(), rows.end(), [order](const Record* a, const Record* b) {
        const QString x = a->text(order);
        const QString y = b->text(order);
        if (x != y)
            return x < y;
        return a->text("SSNr") < b->text("SSNr");
    });
    return rows;
}

QString ListContext::clubName(const QString& code, const QString& dsv) const
{
    // A blank code gives empty text before any lookup; a key that is not in the map also gives an
    // empty string from value().
    if (code.trimmed().isEmpty())
        return {};
    return m_clubs.value(code.trimmed().toUpper() + QLatin1Char('\t') + dsv.trimmed());
}

// With a name option and a name-only option, only the name column shows. Otherwise the columns are
// nationality (when Land is set), sail number, then the name. Example: Land and YachtNa_SNr set,
// YNameListe and ResB6 off, gives Nationality, SailNumber, Name.
std::vector<IdColumn> ListContext::idColumns() const
{
    if (extraName() && nameOnly())
        return {IdColumn::Name};
    std::vector<IdColumn> columns;
    if (option("Land"))
        columns.push_back(IdColumn::Nationality);
    columns.push_back(IdColumn::SailNumber);
    if (extraName())
        columns.push_back(IdColumn::Name);
    return columns;
}

QString ListContext::idCaption(IdColumn column) const
{
    switch (column) {
    case IdColumn::Nationality:
        return label(2);
    case IdColumn::SailNumber:
        return label(59);
    case IdColumn::Name:
        // Matches idValue: with yacht names the column holds YachtName, otherwise Sonstiges under
        // the caption "Rumpf-Nr".
        return option("YachtNa_SNr") ? label(5) : QStringLiteral("Rumpf-Nr");
    }
    return {};
}

QString ListContext::idValue(const Record& entry, IdColumn column) const
{
    switch (column) {
    case IdColumn::Nationality:
        return entry.text("Nat");
    case IdColumn::SailNumber:
        return entry.text("SNr");
    case IdColumn::Name:
        return option("YachtNa_SNr") ? entry.text("YachtName") : entry.text("Sonstiges");
    }
    return {};
}

char ListContext::scoringType() const
{
    // A null scoring type counts as 'K', the case that scoringLine and boatColumns treat as class
    // scoring.
    return m_setting.scoringType.isNull() ? 'K' : m_setting.scoringType.toLatin1();
}

// The field names are a prefix plus a suffix: person 1 reads StmName, StmVName, StmJG, StmClub and
// StmDSV. Person 5 reads Crew5Name and the rest from the crew row found by the entry's SSNr, and
// all of them are empty when there is no crew row. The Person fields are filled in the order last
// name, first name, birth year, club, DSV.
Person ListContext::person(const Record& entry, int n) const
{
    auto from = [](const Record& r, const QString& prefix) {
        auto f = [&](const char* suffix) { return r.text((prefix + QLatin1String(suffix)).toLatin1().constData()); };
        return Person{f("Name"), f("VName"), f("JG"), f("Club"), f("DSV")};
    };
    switch (n) {
    case 1:
        return from(entry, QStringLiteral("Stm"));
    case 2:
        return from(entry, QStringLiteral("Vsch"));
    case 3:
        return from(entry, QStringLiteral("Vsch2"));
    default:
        return from(crew(entry.text("SSNr")), QStringLiteral("Crew%1").arg(n));
    }
}

// Rule 2 gives "last first" and rule 3 "last, first", or just the non-empty one; any other rule
// gives "first last". Example: "Anna" and "Berg" with rule 3 give "Berg, Anna". Two empty names
// give " " under rules 1 and 2, and the last line turns that into empty text.
QString personNameByRule(const QString& firstName, const QString& lastName, int rule)
{
    const QString first = withoutLeadingBlanks(firstName);
    const QString last = withoutLeadingBlanks(lastName);
    QString name;
    if (rule == 2)
        name = last + QLatin1Char(' ') + first;
    else if (rule == 3)
        name = first.isEmpty() ? last : last.isEmpty() ? first : last + QStringLiteral(", ") + first;
    else
        name = first + QLatin1Char(' ') + last;
    return name == QLatin1String(" ") ? QString() : name;
}

QString ListContext::personName(const Person& person) const
{
    bool ok = false;
    // Blank or non-numeric NamenStrukt falls back to rule 1; a number other than 2 or 3 also ends
    // in "first last" inside personNameByRule.
    const int rule = m_header.text("NamenStrukt").trimmed().toInt(&ok);
    return personNameByRule(person.firstName, person.lastName, ok ? rule : 1);
}

QString ListContext::scoringLine(int listType, int race, bool htmlWords, bool finalKind) const
{
    // Single-race lists never get the ranking-list prefix or factor, even for a ranking-list
    // class.
    const bool rankingList = m_setting.rankingList && listType != listtype::kSingleRace;
    QString line = rankingList ? label(36) : label(26);
    if (groupScoring()) {
        line += label(35);
    } else if (finalKind && finalSeries()) {
        line += QStringLiteral("MO-Finale");
    } else {
        switch (scoringType()) {
        case 'Y':
            line += htmlWords ? QStringLiteral("Yardstick") : label(31);
            break;
        case 'S':
            line += htmlWords ? QStringLiteral("Yardstick/Strom") : label(32);
            break;
        case 'I':
            line += label(33);
            break;
        case 'G':
            line += label(34);
            // A time-on-distance race adds its course length only on the single-race list and only
            // when that race has a protocol row.
            if (listType == listtype::kSingleRace && !protocol(race).isEmpty())
                line += QStringLiteral(" / ") + protocol(race).text("BahnLaenge") + label(61);
            break;
        default:
            line += kangaroo() ? label(104) : label(30);
        }
    }
    if (rankingList)
        line += QStringLiteral(" / ") + fixedText(m_setting.rankingFactor, 2);
    return line;
}

QString ListContext::pointsSystemLine() const
{
    return label(25) + (bonusPoints() ? QStringLiteral("Bonuspunkt-System") : QStringLiteral("Low-Point-System"));
}

bool isHiddenCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // Control characters (C0, DEL, C1) and the marks, embeddings, overrides and isolates that turn
    // the direction of the text around, so that a name would show otherwise than it is.
    return c.category() == QChar::Other_Control || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString listFileName(int listType, const QString& className, const QString& extension)
{
    const char* prefix = listType == listtype::kCertificates  ? "Urk_"
                         : listType == listtype::kEntryList   ? "Mel_"
                         : listType == listtype::kTeamResults ? "Team_"
                                                              : "Erg_";
    QString name = QLatin1String(prefix) + className + extension;
    // Each forbidden or hidden character becomes a blank, so the length stays the same; class
    // "A/B" gives "Erg_A B.txt". The extension passes through the same loop.
    for (QChar& c : name)
        if (QStringLiteral("\"*/:<>?\\|").contains(c) || isHiddenCharacter(c))
            c = QLatin1Char(' ');
    return name;
}

QString fixedText(double value, int decimals)
{
    // -1 is returned as "-1" and is not formatted, so with 2 decimals it does not become "-1,00".
    if (value == -1.0)
        return QStringLiteral("-1");
    return platform::numbers::formatFixed(value, decimals);
}

QString timeText(int seconds)
{
    // Zero seconds give empty text instead of a zero time.
    if (seconds == 0)
        return {};
    return QString::fromStdString(scoring::timeTextOfSeconds(seconds));
}

QString bannerLine()
{
    return QStringLiteral("Luvora 4.6a - Wertung von Segelregatten");
}

} // namespace output
