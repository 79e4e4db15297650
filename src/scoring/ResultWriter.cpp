#include "scoring/ResultWriter.h"

#include "platform/DecimalText.h"
#include "platform/Numbers.h"
#include "scoring/ResultRows.h"
#include "scoring/core/RaceScoring.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"
#include "store/Fields.h"
#include "store/Keys.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace scoring {

namespace {

using store::Row;
using store::Table;
using store::TableId;

constexpr size_t kNone = static_cast<size_t>(-1);

// Sets a field of a row copy, normalised as the table stores it; true when the value changed.
bool assign(const store::TableDef& def, Row& row, int field, const QVariant& value)
{
    const auto i = static_cast<size_t>(field);
    const QVariant normalized = store::normalizeValue(def.fields[i], value);
    if (row[i].isValid() == normalized.isValid() &&
        (!normalized.isValid() || store::compareValues(row[i], normalized, def.fields[i].type) == 0))
        return false;
    row[i] = normalized;
    return true;
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Whether a text field holding `stored` keeps its value when set to the ASCII text `text`: as
// RowChange::set decides it (the text cut to the field's width, an empty text an empty field),
// without making the new value. False also where only the general comparison can tell.
bool keepsText(const QVariant& stored, std::string_view text, int width)
{
    text = text.substr(0, static_cast<size_t>(std::max(width, 0)));
    if (text.empty())
        return !holdsValue(stored);
    const QString* held = heldText(stored);
    if (!held || static_cast<size_t>(held->size()) != text.size())
        return false;
    const QChar* c = held->constData();
    for (size_t i = 0; i < text.size(); ++i)
        if (c[i].unicode() != static_cast<unsigned char>(text[i]))
            return false;
    return true;
}

// The same for a whole-number field set to a number.
bool keepsNumber(const QVariant& stored, int number)
{
    return number >= -32768 && number <= 32767 && stored.data_ptr().typeId() == QMetaType::Int &&
           *static_cast<const int*>(stored.constData()) == number;
}

// A number's digits, on the stack.
struct Digits {
    explicit Digits(int number)
    {
        size = static_cast<size_t>(std::to_chars(chars, chars + sizeof chars, number).ptr - chars);
    }
    std::string_view view() const { return {chars, size}; }
    char chars[16];
    size_t size = 0;
};

// New values for a stored row, kept beside it: a re-score mostly finds what it wrote the last
// time, so the row is neither copied nor written unless a value differs, and then only the fields
// that differ are written.
class RowChange {
public:
    RowChange(const store::TableDef& def, const Row& fresh)
        : m_def(def)
        , m_fresh(&fresh)
    {}
    RowChange(const store::TableDef& def, const store::StoredRow& stored)
        : m_def(def)
        , m_stored(stored)
    {}
    void set(int field, const QVariant& value)
    {
        const auto i = static_cast<size_t>(field);
        QVariant* pending = nullptr;
        for (auto& [f, v] : m_changes)
            if (f == field)
                pending = &v;
        const QVariant current = pending ? *pending : stored(i);
        const store::FieldDef& def = m_def.fields[i];
        QVariant normalized;
        const QString* newText = def.type == store::FieldType::Text ? heldText(value) : nullptr;
        if (newText) {
            // The usual case, a text for a text field: normalised as normalizeValue does it (an
            // empty text is no value, a long one is cut to the width) without converting it.
            if (!newText->isEmpty())
                normalized = newText->size() <= def.width ? value : QVariant(newText->left(def.width));
            const QString* currentText = heldText(current);
            if (!holdsValue(normalized) ? !holdsValue(current)
                : currentText           ? *currentText == *heldText(normalized)
                              : holdsValue(current) && store::compareValues(current, normalized, def.type) == 0)
                return;
        } else {
            normalized = store::normalizeValue(def, value);
            if (holdsValue(current) == holdsValue(normalized) &&
                (!holdsValue(normalized) || store::compareValues(current, normalized, def.type) == 0))
                return;
        }
        if (pending) {
            *pending = std::move(normalized);
            return;
        }
        if (m_changes.empty())
            m_changes.reserve(6);
        m_changes.emplace_back(field, std::move(normalized));
    }
    bool differs() const { return !m_changes.empty(); }
    // The changed fields with their new values.
    const std::vector<std::pair<int, QVariant>>& changes() const { return m_changes; }
    // The whole row with the new values.
    Row take() const
    {
        Row row = m_fresh ? *m_fresh : m_stored.copy();
        for (const auto& [f, v] : m_changes)
            row[static_cast<size_t>(f)] = v;
        return row;
    }

private:
    QVariant stored(size_t field) const { return m_fresh ? (*m_fresh)[field] : m_stored[field]; }

    const store::TableDef& m_def;
    const Row* m_fresh = nullptr; // a row not stored yet, else
    store::StoredRow m_stored;
    std::vector<std::pair<int, QVariant>> m_changes;
};

// A number with the given decimals and a decimal comma (as platform::numbers::formatFixed). Whole
// and half numbers, what points mostly are, are written directly.
std::string decimalText(double value, int decimals)
{
    const double twice = value * 2;
    if (decimals >= 1 && decimals <= 6 && std::fabs(twice) < 1e6 && twice == std::floor(twice)) {
        const auto halves = static_cast<long long>(std::fabs(twice));
        std::string text = value < 0 && halves != 0 ? "-" : "";
        text += std::to_string(halves / 2);
        text += halves % 2 != 0 ? ",5" : ",0";
        text.append(static_cast<size_t>(decimals - 1), '0');
        return text;
    }
    std::string number = platform::numbers::fixedDecimalText(value, decimals);
    std::replace(number.begin(), number.end(), '.', ',');
    return number;
}

// The total with one decimal as long as it fits the five characters of the field; from 1000 on
// ("1215,4" would be cut to "1215,") the whole number.
std::string totalPointsText(float total)
{
    std::string oneDecimal = decimalText(total, 1);
    return oneDecimal.size() <= 5 ? oneDecimal : decimalText(total, 0);
}

QString oneDecimalOrEmpty(float value)
{
    return value == 0.0f ? QString() : platform::numbers::formatFixed(value, 1);
}

// The race points texts of a run. A text depends on the points and their mark only, and the
// points are mostly whole or half numbers: each text is made once, and found by its points.
class PointsTexts {
public:
    struct Text {
        std::string text;
        QVariant value; // the text as it is written
    };
    explicit PointsTexts(size_t entries) { m_texts.reserve(2 * entries + 16); }
    const Text& of(const RaceResult& result)
    {
        const char mark = pointsMark(result);
        const float twice = std::fabs(result.points) * 2.0f;
        const size_t markAt = kMarks.find(mark);
        std::uint32_t* slot = nullptr;
        if (twice < 65536.0f && twice == std::floor(twice) && markAt != std::string_view::npos) {
            const size_t at =
                (static_cast<size_t>(twice) * 2 + (result.isDiscarded() ? 1 : 0)) * kMarks.size() + markAt;
            if (at >= m_halves.size())
                m_halves.resize(std::max(at + 1, 2 * m_halves.size()), kNoText);
            slot = &m_halves[at];
        } else {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &result.points, sizeof bits);
            slot = &m_others.try_emplace((std::uint64_t(static_cast<unsigned char>(mark)) << 32) | bits, kNoText)
                        .first->second;
        }
        if (*slot == kNoText) {
            *slot = static_cast<std::uint32_t>(m_texts.size());
            std::string text = racePointsText(result);
            QVariant value(QString::fromStdString(text));
            m_texts.push_back({std::move(text), std::move(value)});
        }
        return m_texts[*slot];
    }

private:
    static constexpr std::string_view kMarks = " wsdz";
    static constexpr std::uint32_t kNoText = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> m_halves; // by points, discard and mark
    std::unordered_map<std::uint64_t, std::uint32_t> m_others;
    std::vector<Text> m_texts;
};

// Whether a stored key is the key text of an entry (UTF-8).
bool sameKey(const QVariant& stored, const std::string& key)
{
    const QString* held = heldText(stored);
    if (!held)
        return stored.toString() == QString::fromStdString(key);
    if (static_cast<size_t>(held->size()) != key.size())
        return *held == QString::fromStdString(key);
    const QChar* c = held->constData();
    for (size_t i = 0; i < key.size(); ++i)
        if (c[i].unicode() != static_cast<unsigned char>(key[i]))
            return *held == QString::fromStdString(key);
    return true;
}

// Resets the bulk-run mark also when the write is left by an exception.
struct BulkRun {
    explicit BulkRun(bool& mark)
        : m_mark(mark)
        , m_old(mark)
    {
        m_mark = true;
    }
    ~BulkRun() { m_mark = m_old; }
    BulkRun(const BulkRun&) = delete;
    BulkRun& operator=(const BulkRun&) = delete;
    bool& m_mark;
    bool m_old;
};

// The new values of the result rows of a run, and whether a stored row holds them already. Texts
// that repeat down the rows are made once: ranks, points and the class number.
class ResultValues {
public:
    ResultValues(const store::TableDef& def, const ClassRun& run, bool sailedHere)
        : m_def(def)
        , m_settings(run.settings)
        , m_sailedHere(sailedHere)
        , m_classDigits(std::to_string(run.classNumber))
        , m_classText(QString::number(run.classNumber))
        , m_pointsTexts(run.entries.size())
        , m_computedRank(store::field::ergeb::BerechRang)
        , m_correctedTime(store::field::ergeb::BerechZeit)
        , m_sailedTime(store::field::ergeb::GesegZeit)
        , m_points(store::field::ergeb::WfPkt)
        , m_classGroup(store::field::ergeb::PKlGr)
        , m_written(WrittenTexts::fields())
    {
        for (size_t f = 0; f < m_written.size(); ++f)
            m_widths[f] = static_cast<size_t>(std::max(width(m_written[f]), 0));
    }

    int width(int field) const { return m_def.fields[static_cast<size_t>(field)].width; }

    // Whether a stored row holds the "0" of the rows inserted for a fleet final that was not held.
    bool holdsZeroRank(const store::StoredRow& row) const
    {
        return keepsText(row[static_cast<size_t>(m_computedRank)], "0", width(m_computedRank));
    }

    // Sets the new values of a result row of race r. Without a rank or a code the computed rank is
    // cleared, except the "0" of the rows inserted for a fleet final that was not held: such a row
    // is made with it and keeps it when it is scored again. A result records the class it was
    // sailed in (see sailedHere).
    void fill(RowChange& row, const RaceResult& result, bool stored, int r, bool zeroHeld)
    {
        if (result.code != Code::None)
            row.set(m_computedRank, text(std::string(codeText(result.code))));
        else if (result.computedRank > 0)
            row.set(m_computedRank, rankOf(result.computedRank));
        else
            row.set(m_computedRank, stored && !zeroHeld ? QString() : m_zeroRank);
        row.set(m_correctedTime, result.correctedTime == 0 ? QString() : text(correctedTimeText(result.correctedTime)));
        if (result.sailedTime > 0)
            row.set(m_sailedTime, text(timeTextOfSeconds(result.sailedTime)));
        row.set(m_points, m_pointsTexts.of(result).value);
        if (m_sailedHere && (isComputedStatus(m_settings.status(r)) || !stored))
            row.set(m_classGroup, m_classText);
    }

    // Whether fill() would leave a stored row as it is, told without making its values: a re-score
    // mostly finds what it wrote the last time. From the row itself, or from the texts the loader
    // copied of it.
    bool keepsRow(const store::StoredRow& row, const RaceResult& result, int r)
    {
        return keeps(
            [&](Written f, std::string_view text) {
                return keepsText(row[static_cast<size_t>(m_written[f])], text, static_cast<int>(m_widths[f]));
            },
            result, r);
    }
    bool keepsCopy(const WrittenTexts& texts, const RaceResult& result, int r)
    {
        return keeps([&](Written f, std::string_view text) { return texts.holds(f, text.substr(0, m_widths[f])); },
                     result, r);
    }

private:
    using Written = WrittenTexts::Field;

    // holds(field, text) tells whether a field holds the ASCII text cut to its width (an empty
    // one: no value).
    template <class Holds> bool keeps(const Holds& holds, const RaceResult& result, int r)
    {
        if (result.code != Code::None) {
            if (!holds(Written::ComputedRank, codeText(result.code)))
                return false;
        } else if (result.computedRank > 0) {
            if (!holds(Written::ComputedRank, Digits(result.computedRank).view()))
                return false;
        } else if (!holds(Written::ComputedRank, {}) && !holds(Written::ComputedRank, "0")) {
            return false;
        }
        if (!holds(Written::CorrectedTime, correctedTimeText(result.correctedTime)))
            return false;
        if (result.sailedTime > 0 && !holds(Written::SailedTime, timeTextOfSeconds(result.sailedTime)))
            return false;
        if (!holds(Written::Points, m_pointsTexts.of(result).text))
            return false;
        return !(m_sailedHere && isComputedStatus(m_settings.status(r))) || holds(Written::ClassGroup, m_classDigits);
    }

    const QVariant& rankOf(int rank)
    {
        const auto i = static_cast<size_t>(rank);
        if (i >= m_rankTexts.size())
            m_rankTexts.resize(i + 1);
        if (!m_rankTexts[i].isValid())
            m_rankTexts[i] = QString::number(rank);
        return m_rankTexts[i];
    }

    const store::TableDef& m_def;
    const SeriesSettings& m_settings;
    const bool m_sailedHere;
    const std::string m_classDigits;
    const QVariant m_classText;
    const QString m_zeroRank = QStringLiteral("0");
    std::vector<QVariant> m_rankTexts;
    PointsTexts m_pointsTexts;
    const int m_computedRank;
    const int m_correctedTime;
    const int m_sailedTime;
    const int m_points;
    const int m_classGroup;
    const std::array<int, WrittenTexts::Count> m_written;
    std::array<size_t, WrittenTexts::Count> m_widths{};
};

// One write of a scored class, one step a table in the order they are written: the entries, their
// results, the classes, the race protocols; then the class settings held beside the tables.
class WritePass {
public:
    WritePass(store::DataModule& dm, const ClassRun& run, const LoadedClass& loaded)
        : m_dm(dm)
        , m_run(run)
        , m_loaded(loaded)
        , m_source(loaded.source)
        , m_segler(dm.table(TableId::Segler))
        , m_ergeb(dm.table(TableId::Ergeb))
        , m_klassen(dm.table(TableId::Klassen))
        , m_wf(dm.table(TableId::Wf))
        , m_keysAfter(dm.marks().protocolKeys)
        , m_current(loadedRowsCurrent())
    {}

    bool write()
    {
        BulkRun bulk(m_dm.marks().bulkRun);
        store::Transaction tx({&m_segler, &m_ergeb, &m_klassen, &m_wf});
        writeEntries();
        writeResults();
        writeClasses();
        writeProtocols();
        tx.commit();
        m_dm.marks().protocolKeys = m_keysAfter;
        updateClassSettings();
        if (m_changed)
            m_dm.markModified();
        return m_changed;
    }

private:
    // The rows the entries were loaded from serve as long as the tables are as they were then (and
    // every entry is where it was loaded: its place in the list and its key); otherwise they are
    // looked up again.
    bool loadedRowsCurrent() const
    {
        if (!m_source.isCurrent(m_segler, m_ergeb))
            return false;
        const auto seglerKey = static_cast<size_t>(store::field::segler::SSNr);
        for (const ScoringEntry& e : m_run.entries)
            if (e.loadIndex >= m_source.entryRows.size() ||
                !sameKey(m_source.entryRows[e.loadIndex].second[seglerKey], e.key))
                return false;
        return true;
    }

    // Series rank, total and ranking-list points of every entry; notes the classes that share
    // entries with this one.
    void writeEntries()
    {
        const auto& d = m_segler.def();
        const int rank = store::field::segler::GesamtRg;
        const int total = store::field::segler::GesamtPk;
        const int rl = store::field::segler::RLPk;
        const int totalWidth = d.fields[static_cast<size_t>(total)].width;
        const int rlWidth = d.fields[static_cast<size_t>(rl)].width;
        for (const ScoringEntry& e : m_run.entries) {
            store::RowId id = 0;
            store::StoredRow stored;
            if (m_current) {
                std::tie(id, stored) = m_source.entryRows[e.loadIndex];
            } else if (const auto found = m_segler.findKey({text(e.key)})) {
                id = *found;
                stored = store::StoredRow(m_segler, id);
            } else {
                continue;
            }
            const int newRank = std::max(0, e.seriesRank);
            const std::string totalText = totalPointsText(e.totalPoints);
            const std::string rlText =
                m_run.settings.rules.rankingList ? decimalText(e.rankingListPoints, 2) : std::string();
            if (!keepsNumber(stored[static_cast<size_t>(rank)], newRank) ||
                !keepsText(stored[static_cast<size_t>(total)], totalText, totalWidth) ||
                !keepsText(stored[static_cast<size_t>(rl)], rlText, rlWidth)) {
                RowChange row(d, stored);
                row.set(rank, newRank);
                row.set(total, text(totalText));
                row.set(rl, text(rlText));
                if (row.differs()) {
                    m_segler.updateFields(id, row.changes());
                    m_changed = true;
                }
            }
            // The run's entries are the loaded class's members, each with its classes.
            if (e.loadIndex < m_loaded.classesOf.size())
                for (const int k : m_loaded.classesOf[e.loadIndex])
                    if (k >= 1 && k <= 15 && k != m_run.classNumber)
                        m_sharing[static_cast<size_t>(k)] = true;
        }
    }

    // The results of every counted race: the stored rows, then the rows of a fleet final that was
    // not held.
    void writeResults()
    {
        // A result records the class it was sailed in: a primary class that computed the race.
        // A fixed race keeps the class of the split it was sailed in, and a secondary class
        // (the overall result of a group split) sails no race of its own.
        const store::ClassSettings& classes = m_dm.classSettings();
        const int n = m_run.classNumber;
        const bool sailedHere = !classes.isDefined(n) || classes[n].kind != QLatin1Char('S');
        ResultValues values(m_ergeb.def(), m_run, sailedHere);
        const std::vector<std::array<bool, kRaces>> stored = writeStoredResults(values);
        if (m_run.settings.fleetFinalNotHeld)
            insertNotHeldFinals(values, stored);
    }

    // Rewrites the stored result rows of the counted races whose values differ; returns by entry of
    // the run which races have a stored row.
    std::vector<std::array<bool, kRaces>> writeStoredResults(ResultValues& values)
    {
        const SeriesSettings& settings = m_run.settings;
        // The stored rows in stored order (see the loader), the row of race key r taking the
        // result of race r: the rows found at loading, or found again by the run's keys.
        std::vector<ResultRow> searched;
        const std::vector<ResultRow>* rows = &m_source.resultRows;
        std::vector<size_t> runIndex; // by the entry index of a row
        if (m_current) {
            runIndex.assign(m_source.entryRows.size(), kNone);
            for (size_t i = 0; i < m_run.entries.size(); ++i)
                runIndex[m_run.entries[i].loadIndex] = i;
        } else {
            QHash<QString, size_t> entryOf;
            entryOf.reserve(static_cast<qsizetype>(m_run.entries.size()));
            runIndex.resize(m_run.entries.size());
            for (size_t i = 0; i < m_run.entries.size(); ++i) {
                entryOf.insert(text(m_run.entries[i].key), i);
                runIndex[i] = i;
            }
            searched = resultRowsOf(m_ergeb, entryOf);
            rows = &searched;
        }
        std::vector<std::array<bool, kRaces>> stored(m_run.entries.size());
        // The results by the rows' entry index: the rows come in stored order and the run's
        // entries in ranking order, which would send every row to a random place of a long list.
        std::vector<std::array<RaceResult, kRaces>> results(runIndex.size());
        for (size_t i = 0; i < m_run.entries.size(); ++i)
            results[m_current ? m_run.entries[i].loadIndex : i] = m_run.entries[i].races;
        // Each changed row is written at once: no copy of the changed rows waits beside the table.
        const bool copied = m_current && m_source.writtenTexts.size() == rows->size();
        for (size_t k = 0; k < rows->size(); ++k) {
            const ResultRow& found = (*rows)[k];
            const size_t i = runIndex[found.entry];
            const int r = found.raceKey;
            if (i == kNone || !isCountedStatus(settings.status(r)))
                continue;
            stored[i][static_cast<size_t>(r - 1)] = true;
            const RaceResult& result = results[found.entry][static_cast<size_t>(r - 1)];
            if (copied && m_source.writtenTexts[k].known ? values.keepsCopy(m_source.writtenTexts[k], result, r)
                                                         : values.keepsRow(found.row, result, r))
                continue;
            RowChange row(m_ergeb.def(), found.row);
            values.fill(row, result, true, r, values.holdsZeroRank(found.row));
            if (row.differs()) {
                m_ergeb.updateFields(found.id, row.changes());
                m_changed = true;
            }
        }
        return stored;
    }

    // Every boat of the fleet gets its points for a fleet final that was not held: a row for each
    // race of status "4" the boat has none of.
    void insertNotHeldFinals(ResultValues& values, const std::vector<std::array<bool, kRaces>>& stored)
    {
        const auto& d = m_ergeb.def();
        const int key = store::field::ergeb::SSNr;
        const int wfx = store::field::ergeb::Wfx;
        const int race = store::field::ergeb::Wf;
        const int nat = store::field::ergeb::Nat;
        const int sailNumber = store::field::ergeb::SNr;
        const int sailedRank = store::field::ergeb::GesegRang;
        for (int r = 1; r <= kRaces; ++r) {
            if (m_run.settings.status(r) != '4')
                continue;
            for (size_t i = 0; i < m_run.entries.size(); ++i) {
                if (stored[i][static_cast<size_t>(r - 1)])
                    continue;
                const ScoringEntry& e = m_run.entries[i];
                Row fresh(static_cast<size_t>(d.fieldCount()));
                assign(d, fresh, key, text(e.key));
                assign(d, fresh, wfx, r);
                assign(d, fresh, race, r);
                assign(d, fresh, nat, text(e.nationality));
                assign(d, fresh, sailNumber, text(e.sailNumber));
                assign(d, fresh, sailedRank, QStringLiteral("0"));
                RowChange row(d, fresh);
                values.fill(row, e.race(r), false, r, false);
                m_ergeb.insert(row.differs() ? row.take() : std::move(fresh));
                m_changed = true;
            }
        }
    }

    // The class (statuses, discards, scored and takeover marks) and the classes that share entries
    // with it (no longer scored).
    void writeClasses()
    {
        const auto& d = m_klassen.def();
        const int nr = store::field::klassen::KlNr;
        const int statuses = store::field::klassen::Gewert_Wf;
        const int discards = store::field::klassen::Anz_Strei;
        const int scored = store::field::klassen::Gewert_Ok;
        const int primary = store::field::klassen::PrimWert;
        std::vector<std::pair<store::RowId, Row>> updates;
        for (const auto& [id, stored] : m_klassen.rows()) {
            const int k = stored[static_cast<size_t>(nr)].toInt();
            Row row = stored;
            bool differs = false;
            if (k == m_run.classNumber) {
                if (!m_run.keepsClassStatuses) {
                    differs |= assign(d, row, statuses, m_run.statuses);
                    differs |= assign(d, row, discards, m_run.discards);
                }
                differs |= assign(d, row, scored, QStringLiteral("J"));
                differs |= assign(d, row, primary, m_run.primaryTakeover);
            } else if (k >= 1 && k <= 15 && m_sharing[static_cast<size_t>(k)]) {
                differs |= assign(d, row, scored, QStringLiteral("N"));
            }
            if (differs)
                updates.emplace_back(id, std::move(row));
        }
        for (auto& [id, row] : updates)
            m_klassen.update(id, std::move(row));
        m_changed = m_changed || !updates.empty();
    }

    // The class's race protocols by key; -1 as the row id of a protocol not stored yet.
    using Protocols = std::map<QString, std::pair<store::RowId, Row>>;

    // Race protocols: running protocols become valid ones, counters are set for the counted races.
    void writeProtocols()
    {
        Protocols rows = classProtocols();
        validateRunningProtocols(rows);
        setRaceCounters(rows);
        for (auto& [key, entry] : rows) {
            auto& [id, row] = entry;
            if (id < 0) {
                m_wf.insert(row);
                m_changed = true;
            } else if (*m_wf.row(id) != row) {
                m_wf.update(id, row);
                m_changed = true;
            }
        }
    }

    Protocols classProtocols() const
    {
        const int keyField = store::field::wf::KlWf;
        const int nr = store::field::wf::KlNr;
        Protocols rows;
        for (const auto& [id, stored] : m_wf.rows()) {
            if (platform::numbers::parseInteger(stored[static_cast<size_t>(nr)].toString()).value_or(0) !=
                m_run.classNumber)
                continue;
            rows.emplace(stored[static_cast<size_t>(keyField)].toString(), std::make_pair(id, stored));
        }
        return rows;
    }

    // A running protocol ("Voll-Wf", "Kurz-Wf") becomes the valid one of its race, under the key
    // of a valid protocol; the marks' protocol keys follow the new key.
    void validateRunningProtocols(Protocols& rows)
    {
        const auto& d = m_wf.def();
        const int keyField = store::field::wf::KlWf;
        const int kind = store::field::wf::WfArt;
        std::map<QString, QString> renamed; // old key -> new key
        for (auto& [key, entry] : rows) {
            Row& row = entry.second;
            const QString art = row[static_cast<size_t>(kind)].toString();
            if (art != QStringLiteral("Voll-Wf") && art != QStringLiteral("Kurz-Wf"))
                continue;
            const QString newKey = key.left(4) + QStringLiteral("G1");
            if (key.size() != 6 || rows.count(newKey) != 0 || m_wf.findKey({newKey}))
                continue; // a valid protocol of that race exists already: leave this one as it is
            assign(d, row, kind, m_validProtocol);
            assign(d, row, keyField, newKey);
            renamed.emplace(key, newKey);
        }
        for (const auto& [oldKey, newKey] : renamed) {
            auto node = rows.extract(oldKey);
            node.key() = newKey;
            rows.insert(std::move(node));
            const qsizetype at = m_keysAfter.indexOf(oldKey);
            if (at >= 0)
                m_keysAfter[at] = newKey;
            else if (!m_keysAfter.contains(newKey))
                m_keysAfter << newKey;
        }
    }

    // The counters of the valid protocols: cleared, then set for each counted race (a protocol
    // made where the race has none). A re-score of one race in its split leaves the counters of
    // the other races alone.
    void setRaceCounters(Protocols& rows)
    {
        const auto& d = m_wf.def();
        const int keyField = store::field::wf::KlWf;
        const int nr = store::field::wf::KlNr;
        const int raceNr = store::field::wf::WfNr;
        const int kind = store::field::wf::WfArt;
        const int counterFields[] = {store::field::wf::SegGemeldet, store::field::wf::SegGestartet,
                                     store::field::wf::SegGezeitet, store::field::wf::PkDnf, store::field::wf::PkDna};
        const int n = m_run.classNumber;
        for (auto& [key, entry] : rows)
            if (!m_run.keepsClassStatuses && entry.second[static_cast<size_t>(kind)].toString() == m_validProtocol)
                for (const int f : counterFields)
                    assign(d, entry.second, f, QString());
        for (int r = 1; r <= kRaces; ++r) {
            if (!isCountedStatus(m_run.settings.status(r)))
                continue;
            const QString key = store::keys::buildKlWf(n, QString::number(r), QLatin1Char('G'), 1);
            auto it = rows.find(key);
            if (it == rows.end()) {
                Row row(static_cast<size_t>(d.fieldCount()));
                assign(d, row, keyField, key);
                assign(d, row, nr, QString::number(n));
                assign(d, row, raceNr, QString::number(r));
                assign(d, row, kind, m_validProtocol);
                it = rows.emplace(key, std::make_pair(store::RowId(-1), std::move(row))).first;
                if (!m_keysAfter.contains(key))
                    m_keysAfter << key;
            }
            const RaceCounters& c = m_run.result.counters[static_cast<size_t>(r - 1)];
            Row& row = it->second.second;
            assign(d, row, counterFields[0], QString::number(c.entered));
            assign(d, row, counterFields[1], QString::number(c.started));
            assign(d, row, counterFields[2], QString::number(c.finished));
            assign(d, row, counterFields[3], oneDecimalOrEmpty(c.codePoints));
            assign(d, row, counterFields[4], oneDecimalOrEmpty(c.dnaPoints));
        }
    }

    // The class settings held beside the tables follow what was written.
    void updateClassSettings()
    {
        store::ClassSettings& classes = m_dm.classSettings();
        const int n = m_run.classNumber;
        if (classes.isDefined(n)) {
            classes[n].scored = true;
            if (!m_run.keepsClassStatuses)
                classes[n].discards = m_run.discards;
            classes[n].primaryScoring = m_run.primaryTakeover;
        }
        for (int k = 1; k <= 15; ++k)
            if (m_sharing[static_cast<size_t>(k)] && classes.isDefined(k))
                classes[k].scored = false;
    }

    store::DataModule& m_dm;
    const ClassRun& m_run;
    const LoadedClass& m_loaded;
    const LoadedClass::Source& m_source;
    Table& m_segler;
    Table& m_ergeb;
    Table& m_klassen;
    Table& m_wf;
    QStringList m_keysAfter; // the marks' protocol keys after the write
    const bool m_current;    // the loaded rows serve (see loadedRowsCurrent)
    const QString m_validProtocol = QStringLiteral("Gültige Wf");
    std::array<bool, 16> m_sharing{}; // by class number: shares entries with this class
    bool m_changed = false;
};

} // namespace

ResultWriter::ResultWriter(store::DataModule& dm)
    : m_dm(dm)
{}

bool ResultWriter::write(const ClassRun& run, const LoadedClass& loaded)
{
    const store::ActionScope action(&m_dm.journal(), QStringLiteral("Wertung Klasse %1").arg(run.classNumber));
    return WritePass(m_dm, run, loaded).write();
}

} // namespace scoring
