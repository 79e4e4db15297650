#include "scoring/EntryLoader.h"

#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/Numbers.h"
#include "scoring/ResultRows.h"
#include "scoring/core/Handicap.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"
#include "store/Fields.h"
#include "store/rules/ValueChecks.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace scoring {

namespace {

using store::Row;
using store::Table;
using store::TableId;

template <class R> QString textOf(const R& row, int field)
{
    return textOfValue(row[static_cast<size_t>(field)]);
}

// A whole number held as a number or as a text of up to nine digits (class numbers, ranks) is
// read directly; anything else goes through parseInteger.
template <class R> int integerOf(const R& row, int field)
{
    const QVariant& value = row[static_cast<size_t>(field)];
    const int type = value.data_ptr().typeId();
    if (type == QMetaType::UnknownType)
        return 0;
    if (type == QMetaType::Int)
        return *static_cast<const int*>(value.constData());
    if (type == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (!text.isEmpty() && text.size() <= 9) {
            int number = 0;
            bool digits = true;
            for (const QChar c : text) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                    digits = false;
                    break;
                }
                number = number * 10 + (c.unicode() - u'0');
            }
            if (digits)
                return number;
        }
    }
    return platform::numbers::parseInteger(textOf(row, field)).value_or(0);
}

template <class R> float realOf(const R& row, int field)
{
    return static_cast<float>(row[static_cast<size_t>(field)].toDouble());
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A field's text in UTF-8; an empty field without a conversion.
template <class R> std::string utf8Of(const R& row, int field)
{
    const QVariant& value = row[static_cast<size_t>(field)];
    return holdsValue(value) ? utf8(textOfValue(value)) : std::string();
}

// A field's text as a view of the stored text, without a copy; scratch holds a converted value.
QStringView viewOf(const store::StoredRow& row, int field, QString& scratch)
{
    if (const QString* text = row.text(field))
        return *text;
    if (row.isEmpty(field))
        return {};
    scratch = row[static_cast<size_t>(field)].toString();
    return scratch;
}

// A text without the white space around it; a text that starts and ends with a visible ASCII
// character, the usual one, is taken as it is.
QStringView trimmedView(QStringView text)
{
    const auto visible = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; };
    if (text.isEmpty() || (visible(text.front()) && visible(text.back())))
        return text;
    return text.trimmed();
}

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The number of a text of digits (see allDigits), as QString::toInt reads it.
int digitsValue(QStringView digits)
{
    if (digits.size() > 9)
        return digits.toInt();
    int number = 0;
    for (const QChar c : digits)
        number = number * 10 + (c.unicode() - u'0');
    return number;
}

// The stored points text without its marks and parentheses: " (17,0) " -> 17.
float storedPoints(QStringView text)
{
    char number[32];
    qsizetype length = 0;
    qsizetype commas = 0;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',')) {
            if (length == static_cast<qsizetype>(sizeof number))
                return 0.0f; // more digits than any points text holds: no number
            commas += c == QLatin1Char(',') ? 1 : 0;
            number[length++] = c == QLatin1Char(',') ? '.' : static_cast<char>(c.unicode());
        }
    }
    if (length == 0)
        return 0.0f;
    // Digits with at most one inner comma, the usual form, read directly; anything else the long way.
    if (commas == 0 || (commas == 1 && number[0] != '.' && number[length - 1] != '.')) {
        // Up to fifteen digits are a whole number of a double exactly, and so is a power of ten up
        // to there: their quotient is the double nearest to the text, as from_chars reads it.
        if (length - commas <= 15) {
            std::int64_t digits = 0;
            std::int64_t scale = 1;
            bool fraction = false;
            for (qsizetype i = 0; i < length; ++i) {
                if (number[i] == '.') {
                    fraction = true;
                    continue;
                }
                digits = digits * 10 + (number[i] - '0');
                if (fraction)
                    scale *= 10;
            }
            return static_cast<float>(static_cast<double>(digits) / static_cast<double>(scale));
        }
        double value = 0;
        const auto [end, error] = std::from_chars(number, number + length, value);
        if (error == std::errc() && end == number + length)
            return static_cast<float>(value);
    }
    for (qsizetype i = 0; i < length; ++i)
        if (number[i] == '.')
            number[i] = ',';
    return static_cast<float>(platform::numbers::parseDecimal(QString::fromLatin1(number, length)).value_or(0.0));
}

// What the sailed times of an entry are computed with: its primary class's result type and starts.
struct PrimaryTiming {
    char resultType = 'R';
    std::string startTimes;
};

struct SeglerFields {
    int key = store::field::segler::SSNr;
    int nat = store::field::segler::Nat;
    int sailNumber = store::field::segler::SNr;
    int yacht = store::field::segler::YachtName;
    int name = store::field::segler::StmName;
    int firstName = store::field::segler::StmVName;
    int club = store::field::segler::StmClub;
    int boat = store::field::segler::Boot;
    int yardstick = store::field::segler::Ystck;
    int correction = store::field::segler::YstckK;
    int tmf = store::field::segler::ILC;
    int gph = store::field::segler::GPH;
    int plt = store::field::segler::PLT;
    int pld = store::field::segler::PLD;
    int seriesRank = store::field::segler::GesamtRg;
    std::array<int, 6> classes{store::field::segler::PKl, store::field::segler::SK1, store::field::segler::SK2,
                               store::field::segler::SK3, store::field::segler::SK4, store::field::segler::SK5};
};

struct ErgebFields {
    int wfx = store::field::ergeb::Wfx;
    int race = store::field::ergeb::Wf;
    int sailedRank = store::field::ergeb::GesegRang;
    int computedRank = store::field::ergeb::BerechRang;
    int stoppedTime = store::field::ergeb::GestopZeit;
    int individualStart = store::field::ergeb::ZielZeit;
    int correctedTime = store::field::ergeb::BerechZeit;
    int points = store::field::ergeb::WfPkt;
    int enteredPoints = store::field::ergeb::WiedgutPkt;
    int code = store::field::ergeb::DNF;
    int zfpCount = store::field::ergeb::ReserveS;
};

// The reading of one class, one step a table: the class rows, the members, their results, and the
// race protocols' course values. Each step runs under its error step; the load stops at the first
// that fails.
class ClassLoad {
public:
    ClassLoad(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report, int classNumber)
        : m_dm(dm)
        , m_prompter(prompter)
        , m_report(report)
        , m_classNumber(classNumber)
        , m_klassen(dm.table(TableId::Klassen))
        , m_segler(dm.table(TableId::Segler))
        , m_ergeb(dm.table(TableId::Ergeb))
        , m_wf(dm.table(TableId::Wf))
    {
        m_loaded.classNumber = classNumber;
    }

    std::optional<LoadedClass> run()
    {
        if (!m_report.guard(platform::errorstep::kLoadClassSettings, [&] { readClasses(); }) ||
            !m_report.guard(platform::errorstep::kLoadClassSettings, [&] { readMembers(); }) ||
            !m_report.guard(platform::errorstep::kLoadResults, [&] { readResults(); }))
            return std::nullopt;
        if (m_negativeTime) {
            const Message message = negativeSailedTimeMessage();
            m_prompter.error(QString::fromStdString(message.text));
        }
        if ((m_scoringType == 'S' || m_scoringType == 'G') &&
            !m_report.guard(platform::errorstep::kLoadProtocols, [&] { readCourses(); }))
            return std::nullopt;
        return std::move(m_loaded);
    }

private:
    // Points typed into a result row, or a code that is no code, with the row they came from.
    struct EnteredPoints {
        size_t entry;
        int wfx;
        int race;
        QString text;
    };

    // The class rows: statuses of the class, and result type and starts of every class, since
    // sailed times follow the entry's primary class.
    void readClasses()
    {
        const int nr = store::field::klassen::KlNr;
        const int resultType = store::field::klassen::Erg_Art;
        const int starts = store::field::klassen::StartZeit;
        const int statuses = store::field::klassen::Gewert_Wf;
        const int scoring = store::field::klassen::Wert_Art;
        for (const auto& [id, row] : m_klassen.rows()) {
            const int n = row[static_cast<size_t>(nr)].toInt();
            if (n < 1 || n > 15)
                continue;
            const QString type = textOf(row, resultType);
            m_timing[static_cast<size_t>(n)].resultType = type.isEmpty() ? 'R' : type.at(0).toLatin1();
            m_timing[static_cast<size_t>(n)].startTimes = utf8(textOf(row, starts));
            if (n == m_classNumber) {
                m_loaded.statuses = textOf(row, statuses).leftJustified(15, QLatin1Char('0')).left(15);
                const QString s = textOf(row, scoring);
                m_scoringType = s.isEmpty() ? 'K' : s.at(0).toLatin1();
            }
        }
        if (m_dm.classSettings().isDefined(m_classNumber))
            m_finalRole = m_dm.classSettings()[m_classNumber].finalRole;
    }

    // The members first, so that the entries are made in place, each once: in stored order, then
    // in the order of the key, as the table orders its rows by it (equal keys, which only a damaged
    // file holds, keep their stored order).
    void readMembers()
    {
        const SeglerFields sf{};
        struct Member {
            store::RowId id;
            store::StoredRow row;
            EntryClasses classes;
        };
        std::vector<Member> found;
        m_segler.forEachId([&](store::RowId id) {
            const store::StoredRow row(m_segler, id);
            EntryClasses classes{};
            bool member = false;
            for (size_t i = 0; i < classes.size(); ++i) {
                classes[i] = integerOf(row, sf.classes[i]);
                member = member || classes[i] == m_classNumber;
            }
            if (member)
                found.push_back({id, row, classes});
        });
        const auto byKey = [&](const Member& a, const Member& b) {
            return m_segler.compareField(a.id, b.id, sf.key) < 0;
        };
        if (!std::is_sorted(found.begin(), found.end(), byKey))
            std::stable_sort(found.begin(), found.end(), byKey);
        std::vector<std::pair<store::RowId, store::StoredRow>>& rows = m_loaded.source.entryRows;
        rows.reserve(found.size());
        m_loaded.classesOf.reserve(found.size());
        for (const Member& m : found) {
            rows.emplace_back(m.id, m.row);
            m_loaded.classesOf.push_back(m.classes);
        }
        m_loaded.entries.resize(rows.size());
        m_members.reserve(rows.size());
        int primary = -1;
        for (size_t m = 0; m < rows.size(); ++m) {
            const store::StoredRow& row = rows[m].second;
            const EntryClasses& classes = m_loaded.classesOf[m];
            ScoringEntry& e = m_loaded.entries[m];
            e.key = utf8(textOf(row, sf.key));
            e.nationality = utf8(textOf(row, sf.nat));
            e.sailNumber = utf8(textOf(row, sf.sailNumber));
            e.yachtName = utf8(textOf(row, sf.yacht));
            e.helmsman = utf8(helmsmanText(textOf(row, sf.name), textOf(row, sf.firstName)));
            e.club = utf8(textOf(row, sf.club));
            e.boat = utf8(textOf(row, sf.boat));
            e.yardstick = integerOf(row, sf.yardstick);
            e.yardstickCorrection = integerOf(row, sf.correction);
            e.tmf = realOf(row, sf.tmf);
            e.gph = realOf(row, sf.gph);
            e.plt = realOf(row, sf.plt);
            e.pld = realOf(row, sf.pld);
            e.primaryClass = classes[0];
            if (m_finalRole == 5)
                e.seriesRank = row[static_cast<size_t>(sf.seriesRank)].toInt();
            e.loadIndex = static_cast<std::uint32_t>(m);
            primary = primary == -1 || primary == classes[0] ? classes[0] : 0;
            m_members.push_back(row);
        }
        m_loaded.samePrimaryClass = primary > 0 ? primary : 0;
        m_loaded.source.entryTable = &m_segler;
        m_loaded.source.entryVersion = m_segler.version();
    }

    // The results of the class's entries, taken in stored order (see resultRowsOf). Each row with
    // a race number 1 to 15 counts (the highest race number of the table bounds the races of an
    // entry, and every row is within it). The result lands in the race of its Wf field; should two
    // rows of an entry name the same race, the one with the higher race key wins, as when the rows
    // were read in the order of the race key.
    void readResults()
    {
        const int seglerKey = store::field::segler::SSNr;
        QHash<QString, size_t> memberOf;
        memberOf.reserve(static_cast<qsizetype>(m_members.size()));
        for (size_t i = 0; i < m_members.size(); ++i)
            memberOf.insert(textOfValue(m_members[i][static_cast<size_t>(seglerKey)]), i);
        m_owner.resize(m_loaded.entries.size());
        LoadedClass::Source& source = m_loaded.source;
        source.resultRows = resultRowsOf(m_ergeb, memberOf);
        source.resultTable = &m_ergeb;
        source.resultVersion = m_ergeb.version();
        const ErgebFields ef{};
        const std::array<int, WrittenTexts::Count> writtenFields = WrittenTexts::fields();
        source.writtenTexts.resize(source.resultRows.size());
        for (size_t k = 0; k < source.resultRows.size(); ++k) {
            source.writtenTexts[k].capture(source.resultRows[k].row, writtenFields);
            readResultRow(ef, source.resultRows[k]);
        }
        takeEnteredPoints();
    }

    void readResultRow(const ErgebFields& ef, const ResultRow& found)
    {
        const store::StoredRow& res = found.row;
        const int wfx = found.raceKey;
        const size_t i = found.entry;
        int race = integerOfValue(res[static_cast<size_t>(ef.race)]);
        if (race < 1 || race > kRaces)
            race = wfx;
        m_loaded.highestResultRace = std::max(m_loaded.highestResultRace, race);
        const int pkl = m_loaded.classesOf[i][0];
        const PrimaryTiming& own = m_timing[static_cast<size_t>(pkl >= 1 && pkl <= 15 ? pkl : m_classNumber)];
        const SailedTime sailed = sailedTime(own.resultType, utf8Of(res, ef.stoppedTime),
                                             utf8Of(res, ef.individualStart), own.startTimes, race);
        m_negativeTime = m_negativeTime || sailed.negative;
        QString scratch;
        const QStringView points = trimmedView(viewOf(res, ef.enteredPoints, scratch));
        if (!points.isEmpty())
            m_entered.push_back({i, wfx, race, points.toString()});
        int& holder = m_owner[i][static_cast<size_t>(race - 1)];
        if (holder > wfx)
            return;
        holder = wfx;
        RaceResult& result = m_loaded.entries[i].race(race);
        result.hasRow = true;
        result.sailedRank = integerOf(res, ef.sailedRank);
        result.sailedTime = sailed.seconds;
        // Most rows have no code: an empty field is no code, without a conversion.
        if (!res.isEmpty(ef.code)) {
            const QString codeText = textOf(res, ef.code);
            const std::optional<Code> code = codeFromText(utf8(codeText));
            result.code = code.value_or(Code::None);
            if (!code)
                m_unknown.push_back({i, wfx, race, codeText.trimmed()});
        } else {
            result.code = Code::None;
        }
        result.enteredPoints = -1.0f;
        result.zfpCount = std::max(0, integerOfValue(res[static_cast<size_t>(ef.zfpCount)]));
        const QStringView computed = trimmedView(viewOf(res, ef.computedRank, scratch));
        result.computedRank = allDigits(computed) ? digitsValue(computed) : 0;
        const std::string corrected = utf8Of(res, ef.correctedTime);
        result.correctedTime = isEmptyTimeText(corrected) ? 0 : secondsOfTimeText(corrected);
        const QStringView pointsText = viewOf(res, ef.points, scratch);
        result.hasStoredPoints = std::any_of(pointsText.begin(), pointsText.end(),
                                             [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        result.points = storedPoints(pointsText);
    }

    // Entered points are read entry by entry and race by race, so that a value the number check
    // refuses is reported in the order of the list; they and unknown codes count where their row
    // holds the race's result.
    void takeEnteredPoints()
    {
        std::sort(m_entered.begin(), m_entered.end(), [](const EnteredPoints& a, const EnteredPoints& b) {
            return a.entry != b.entry ? a.entry < b.entry : a.wfx < b.wfx;
        });
        for (const EnteredPoints& u : m_unknown)
            if (m_owner[u.entry][static_cast<size_t>(u.race - 1)] == u.wfx)
                m_loaded.unknownCodes.push_back({u.entry, u.race, u.text});
        for (const EnteredPoints& p : m_entered) {
            const float value = store::valuechecks::decimalNumber(m_prompter, p.text, store::valuechecks::Points);
            if (m_owner[p.entry][static_cast<size_t>(p.race - 1)] == p.wfx)
                m_loaded.entries[p.entry].race(p.race).enteredPoints = value;
        }
    }

    // Course length and current of a handicap class, from its race protocols. A later protocol of
    // the same race overrides a value only where its field is filled; a value that is no number is
    // told to the user and counts as not entered.
    void readCourses()
    {
        const int nr = store::field::wf::KlNr;
        const int raceField = store::field::wf::WfNr;
        const int km = store::field::wf::BahnL;
        const int nm = store::field::wf::BahnLaenge;
        const int current = store::field::wf::StromG;
        const auto take = [this](const Row& row, int field, std::optional<float>& value) {
            const QString text = textOf(row, field).trimmed().left(6);
            if (text.isEmpty())
                return;
            const float number = store::valuechecks::decimalNumber(m_prompter, text, store::valuechecks::Length);
            value = number < 0.0f ? std::nullopt : std::optional<float>(number);
        };
        for (const store::RowId id : m_wf.order(QString())) {
            const Row& row = *m_wf.row(id);
            if (integerOf(row, nr) != m_classNumber)
                continue;
            const int race = integerOf(row, raceField);
            if (race < 1 || race > kRaces)
                continue;
            const auto i = static_cast<size_t>(race - 1);
            if (m_scoringType == 'S') {
                take(row, km, m_loaded.courseKm[i]);
                take(row, current, m_loaded.current[i]);
            } else {
                take(row, nm, m_loaded.courseNm[i]);
            }
        }
    }

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::ErrorReport& m_report;
    const int m_classNumber;
    Table& m_klassen;
    Table& m_segler;
    Table& m_ergeb;
    Table& m_wf;
    LoadedClass m_loaded;
    std::array<PrimaryTiming, 16> m_timing{};
    char m_scoringType = 'K';
    int m_finalRole = 0;
    bool m_negativeTime = false;
    std::vector<store::StoredRow> m_members;      // the class's entry rows, in key order
    std::vector<std::array<int, kRaces>> m_owner; // by entry and race: the race key whose result it holds
    std::vector<EnteredPoints> m_entered;
    std::vector<EnteredPoints> m_unknown;
};

} // namespace

QString helmsmanText(const QString& name, const QString& firstName)
{
    QString text = name;
    if (!firstName.trimmed().isEmpty())
        text += QStringLiteral("  ") + firstName.trimmed().at(0) + QLatin1Char('.');
    return text.left(20);
}

EntryLoader::EntryLoader(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_report(report)
{}

std::optional<LoadedClass> EntryLoader::load(int classNumber)
{
    return ClassLoad(m_dm, m_prompter, m_report, classNumber).run();
}

} // namespace scoring
