#include "scoring/ResultWriter.h"

#include "platform/DecimalText.h"
#include "platform/Numbers.h"
#include "scoring/ResultRows.h"
#include "scoring/core/RaceScoring.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"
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

} // namespace

ResultWriter::ResultWriter(store::DataModule& dm)
    : m_dm(dm)
{}

bool ResultWriter::write(const ClassRun& run, const LoadedClass& loaded)
{
    const store::ActionScope action(&m_dm.journal(), QStringLiteral("Wertung Klasse %1").arg(run.classNumber));
    Table& segler = m_dm.table(TableId::Segler);
    Table& ergeb = m_dm.table(TableId::Ergeb);
    Table& klassen = m_dm.table(TableId::Klassen);
    Table& wf = m_dm.table(TableId::Wf);
    const int n = run.classNumber;
    const SeriesSettings& settings = run.settings;
    bool changed = false;
    QStringList& protocolKeys = m_dm.marks().protocolKeys;
    QStringList keysAfter = protocolKeys;

    // The rows the entries were loaded from serve as long as the tables are as they were then (and
    // every entry is where it was loaded: its place in the list and its key); otherwise they are
    // looked up again.
    const LoadedClass::Source& source = loaded.source;
    bool current = source.isCurrent(segler, ergeb);
    const int seglerKey = fieldAt(segler.def(), QStringLiteral("SSNr"));
    for (size_t i = 0; i < run.entries.size() && current; ++i) {
        const ScoringEntry& e = run.entries[i];
        current = e.loadIndex < source.entryRows.size() &&
                  sameKey(source.entryRows[e.loadIndex].second[static_cast<size_t>(seglerKey)], e.key);
    }

    BulkRun bulk(m_dm.marks().bulkRun);
    store::Transaction tx({&segler, &ergeb, &klassen, &wf});

    // Entries.
    std::array<bool, 16> sharing{};
    {
        const auto& d = segler.def();
        const int rank = fieldAt(d, QStringLiteral("GesamtRg"));
        const int total = fieldAt(d, QStringLiteral("GesamtPk"));
        const int rl = fieldAt(d, QStringLiteral("RLPk"));
        const int totalWidth = d.fields[static_cast<size_t>(total)].width;
        const int rlWidth = d.fields[static_cast<size_t>(rl)].width;
        for (size_t i = 0; i < run.entries.size(); ++i) {
            const ScoringEntry& e = run.entries[i];
            store::RowId id = 0;
            store::StoredRow stored;
            if (current) {
                std::tie(id, stored) = source.entryRows[e.loadIndex];
            } else if (const auto found = segler.findKey({text(e.key)})) {
                id = *found;
                stored = store::StoredRow(segler, id);
            } else {
                continue;
            }
            const int newRank = std::max(0, e.seriesRank);
            const std::string totalText = totalPointsText(e.totalPoints);
            const std::string rlText = settings.rules.rankingList ? decimalText(e.rankingListPoints, 2) : std::string();
            const store::StoredRow& values = stored;
            if (!keepsNumber(values[static_cast<size_t>(rank)], newRank) ||
                !keepsText(values[static_cast<size_t>(total)], totalText, totalWidth) ||
                !keepsText(values[static_cast<size_t>(rl)], rlText, rlWidth)) {
                RowChange row(d, values);
                row.set(rank, newRank);
                row.set(total, text(totalText));
                row.set(rl, text(rlText));
                if (row.differs()) {
                    segler.updateFields(id, row.changes());
                    changed = true;
                }
            }
            // The run's entries are the loaded class's members, each with its classes.
            if (e.loadIndex < loaded.classesOf.size())
                for (const int k : loaded.classesOf[e.loadIndex])
                    if (k >= 1 && k <= 15 && k != n)
                        sharing[static_cast<size_t>(k)] = true;
        }
    }

    // Results of every counted race.
    {
        const auto& d = ergeb.def();
        const int computedRank = fieldAt(d, QStringLiteral("BerechRang"));
        const int correctedTime = fieldAt(d, QStringLiteral("BerechZeit"));
        const int sailedTime = fieldAt(d, QStringLiteral("GesegZeit"));
        const int points = fieldAt(d, QStringLiteral("WfPkt"));
        const int classGroup = fieldAt(d, QStringLiteral("PKlGr"));
        const int key = fieldAt(d, QStringLiteral("SSNr"));
        const int wfx = fieldAt(d, QStringLiteral("Wfx"));
        const int race = fieldAt(d, QStringLiteral("Wf"));
        const int nat = fieldAt(d, QStringLiteral("Nat"));
        const int sailNumber = fieldAt(d, QStringLiteral("SNr"));
        const int sailedRank = fieldAt(d, QStringLiteral("GesegRang"));
        const auto width = [&d](int field) { return d.fields[static_cast<size_t>(field)].width; };
        // Texts that repeat down the rows are made once: ranks, points and the class number.
        const std::string classDigits = std::to_string(n);
        const QVariant classText(QString::number(n));
        std::vector<QVariant> rankTexts;
        PointsTexts pointsTexts(run.entries.size());
        const auto rankOf = [&](int rank) -> const QVariant& {
            const auto i = static_cast<size_t>(rank);
            if (i >= rankTexts.size())
                rankTexts.resize(i + 1);
            if (!rankTexts[i].isValid())
                rankTexts[i] = QString::number(rank);
            return rankTexts[i];
        };
        // A result records the class it was sailed in: a primary class that computed the race.
        // A fixed race keeps the class of the split it was sailed in, and a secondary class
        // (the overall result of a group split) sails no race of its own.
        const store::ClassSettings& classes = m_dm.classSettings();
        const bool sailedHere = !classes.isDefined(n) || classes[n].kind != QLatin1Char('S');
        // The new values of a result row. Without a rank or a code the computed rank is cleared,
        // except the "0" of the rows inserted for a fleet final that was not held: such a row is
        // made with it and keeps it when it is scored again.
        const QString zeroRank = QStringLiteral("0");
        const auto fill = [&](RowChange& row, const RaceResult& result, bool stored, int r, bool zeroHeld) {
            if (result.code != Code::None)
                row.set(computedRank, text(std::string(codeText(result.code))));
            else if (result.computedRank > 0)
                row.set(computedRank, rankOf(result.computedRank));
            else
                row.set(computedRank, stored && !zeroHeld ? QString() : zeroRank);
            row.set(correctedTime,
                    result.correctedTime == 0 ? QString() : text(correctedTimeText(result.correctedTime)));
            if (result.sailedTime > 0)
                row.set(sailedTime, text(timeTextOfSeconds(result.sailedTime)));
            row.set(points, pointsTexts.of(result).value);
            if (sailedHere && (isComputedStatus(settings.status(r)) || !stored))
                row.set(classGroup, classText);
        };
        // Whether fill() would leave a stored row as it is, told without making its values: a
        // re-score mostly finds what it wrote the last time. holds(field, text) tells whether a
        // field holds the ASCII text cut to its width (an empty one: no value), from the row or
        // from the texts the loader copied of it.
        using Written = WrittenTexts::Field;
        const std::array<int, WrittenTexts::Count> written = WrittenTexts::fieldsOf(d);
        std::array<size_t, WrittenTexts::Count> widths{};
        for (size_t f = 0; f < written.size(); ++f)
            widths[f] = static_cast<size_t>(std::max(width(written[f]), 0));
        const auto keeps = [&](const auto& holds, const RaceResult& result, int r) {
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
            if (!holds(Written::Points, pointsTexts.of(result).text))
                return false;
            return !(sailedHere && isComputedStatus(settings.status(r))) || holds(Written::ClassGroup, classDigits);
        };
        const auto keepsRow = [&](const store::StoredRow& row, const RaceResult& result, int r) {
            return keeps(
                [&](Written f, std::string_view text) {
                    return keepsText(row[static_cast<size_t>(written[f])], text, static_cast<int>(widths[f]));
                },
                result, r);
        };
        const auto keepsCopy = [&](const WrittenTexts& texts, const RaceResult& result, int r) {
            return keeps([&](Written f, std::string_view text) { return texts.holds(f, text.substr(0, widths[f])); },
                         result, r);
        };

        // The stored rows in stored order (see the loader), the row of race key r taking the
        // result of race r: the rows found at loading, or found again by the run's keys.
        std::vector<ResultRow> searched;
        const std::vector<ResultRow>* rows = &source.resultRows;
        std::vector<size_t> runIndex; // by the entry index of a row
        if (current) {
            runIndex.assign(source.entryRows.size(), kNone);
            for (size_t i = 0; i < run.entries.size(); ++i)
                runIndex[run.entries[i].loadIndex] = i;
        } else {
            QHash<QString, size_t> entryOf;
            entryOf.reserve(static_cast<qsizetype>(run.entries.size()));
            runIndex.resize(run.entries.size());
            for (size_t i = 0; i < run.entries.size(); ++i) {
                entryOf.insert(text(run.entries[i].key), i);
                runIndex[i] = i;
            }
            searched = resultRowsOf(ergeb, entryOf);
            rows = &searched;
        }
        std::vector<std::array<bool, kRaces>> stored(run.entries.size());
        // The results by the rows' entry index: the rows come in stored order and the run's
        // entries in ranking order, which would send every row to a random place of a long list.
        std::vector<std::array<RaceResult, kRaces>> results(runIndex.size());
        for (size_t i = 0; i < run.entries.size(); ++i)
            results[current ? run.entries[i].loadIndex : i] = run.entries[i].races;
        // Each changed row is written at once: no copy of the changed rows waits beside the table.
        const bool copied = current && source.writtenTexts.size() == rows->size();
        for (size_t k = 0; k < rows->size(); ++k) {
            const ResultRow& found = (*rows)[k];
            const size_t i = runIndex[found.entry];
            const int r = found.raceKey;
            if (i == kNone || !isCountedStatus(settings.status(r)))
                continue;
            stored[i][static_cast<size_t>(r - 1)] = true;
            const RaceResult& result = results[found.entry][static_cast<size_t>(r - 1)];
            if (copied && source.writtenTexts[k].known ? keepsCopy(source.writtenTexts[k], result, r)
                                                       : keepsRow(found.row, result, r))
                continue;
            RowChange row(d, found.row);
            fill(row, result, true, r,
                 keepsText(found.row[static_cast<size_t>(computedRank)], "0", width(computedRank)));
            if (row.differs()) {
                ergeb.updateFields(found.id, row.changes());
                changed = true;
            }
        }

        // Every boat of the fleet gets its points for a fleet final that was not held.
        for (int r = 1; r <= kRaces && settings.fleetFinalNotHeld; ++r) {
            if (settings.status(r) != '4')
                continue;
            for (size_t i = 0; i < run.entries.size(); ++i) {
                if (stored[i][static_cast<size_t>(r - 1)])
                    continue;
                const ScoringEntry& e = run.entries[i];
                Row fresh(static_cast<size_t>(d.fieldCount()));
                assign(d, fresh, key, text(e.key));
                assign(d, fresh, wfx, r);
                assign(d, fresh, race, r);
                assign(d, fresh, nat, text(e.nationality));
                assign(d, fresh, sailNumber, text(e.sailNumber));
                assign(d, fresh, sailedRank, QStringLiteral("0"));
                RowChange row(d, fresh);
                fill(row, e.race(r), false, r, false);
                ergeb.insert(row.differs() ? row.take() : std::move(fresh));
                changed = true;
            }
        }
    }

    // The class and the classes that share entries with it.
    {
        const auto& d = klassen.def();
        const int nr = fieldAt(d, QStringLiteral("KlNr"));
        const int statuses = fieldAt(d, QStringLiteral("Gewert_Wf"));
        const int discards = fieldAt(d, QStringLiteral("Anz_Strei"));
        const int scored = fieldAt(d, QStringLiteral("Gewert_Ok"));
        const int primary = fieldAt(d, QStringLiteral("PrimWert"));
        std::vector<std::pair<store::RowId, Row>> updates;
        for (const auto& [id, stored] : klassen.rows()) {
            const int k = stored[static_cast<size_t>(nr)].toInt();
            Row row = stored;
            bool differs = false;
            if (k == n) {
                if (!run.keepsClassStatuses) {
                    differs |= assign(d, row, statuses, run.statuses);
                    differs |= assign(d, row, discards, run.discards);
                }
                differs |= assign(d, row, scored, QStringLiteral("J"));
                differs |= assign(d, row, primary, run.primaryTakeover);
            } else if (k >= 1 && k <= 15 && sharing[static_cast<size_t>(k)]) {
                differs |= assign(d, row, scored, QStringLiteral("N"));
            }
            if (differs)
                updates.emplace_back(id, std::move(row));
        }
        for (auto& [id, row] : updates)
            klassen.update(id, std::move(row));
        changed = changed || !updates.empty();
    }

    // Race protocols: running protocols become valid ones, counters are set for the counted races.
    {
        const auto& d = wf.def();
        const int keyField = fieldAt(d, QStringLiteral("KlWf"));
        const int nr = fieldAt(d, QStringLiteral("KlNr"));
        const int raceNr = fieldAt(d, QStringLiteral("WfNr"));
        const int kind = fieldAt(d, QStringLiteral("WfArt"));
        const int counterFields[] = {fieldAt(d, QStringLiteral("SegGemeldet")),
                                     fieldAt(d, QStringLiteral("SegGestartet")),
                                     fieldAt(d, QStringLiteral("SegGezeitet")), fieldAt(d, QStringLiteral("PkDnf")),
                                     fieldAt(d, QStringLiteral("PkDna"))};
        const QString valid = QStringLiteral("Gültige Wf");
        std::map<QString, std::pair<store::RowId, Row>> rows; // by key, -1 for a new row
        for (const auto& [id, stored] : wf.rows()) {
            if (platform::numbers::parseInteger(stored[static_cast<size_t>(nr)].toString()).value_or(0) != n)
                continue;
            rows.emplace(stored[static_cast<size_t>(keyField)].toString(), std::make_pair(id, stored));
        }
        std::map<QString, QString> renamed; // old key -> new key
        for (auto& [key, entry] : rows) {
            Row& row = entry.second;
            const QString art = row[static_cast<size_t>(kind)].toString();
            if (art != QStringLiteral("Voll-Wf") && art != QStringLiteral("Kurz-Wf"))
                continue;
            const QString newKey = key.left(4) + QStringLiteral("G1");
            if (key.size() != 6 || rows.count(newKey) != 0 || wf.findKey({newKey}))
                continue; // a valid protocol of that race exists already: leave this one as it is
            assign(d, row, kind, valid);
            assign(d, row, keyField, newKey);
            renamed.emplace(key, newKey);
        }
        for (const auto& [oldKey, newKey] : renamed) {
            auto node = rows.extract(oldKey);
            node.key() = newKey;
            rows.insert(std::move(node));
            const qsizetype at = keysAfter.indexOf(oldKey);
            if (at >= 0)
                keysAfter[at] = newKey;
            else if (!keysAfter.contains(newKey))
                keysAfter << newKey;
        }
        // A re-score of one race in its split leaves the counters of the other races alone.
        for (auto& [key, entry] : rows)
            if (!run.keepsClassStatuses && entry.second[static_cast<size_t>(kind)].toString() == valid)
                for (const int f : counterFields)
                    assign(d, entry.second, f, QString());
        for (int r = 1; r <= kRaces; ++r) {
            if (!isCountedStatus(settings.status(r)))
                continue;
            const QString key = store::keys::buildKlWf(n, QString::number(r), QLatin1Char('G'), 1);
            auto it = rows.find(key);
            if (it == rows.end()) {
                Row row(static_cast<size_t>(d.fieldCount()));
                assign(d, row, keyField, key);
                assign(d, row, nr, QString::number(n));
                assign(d, row, raceNr, QString::number(r));
                assign(d, row, kind, valid);
                it = rows.emplace(key, std::make_pair(store::RowId(-1), std::move(row))).first;
                if (!keysAfter.contains(key))
                    keysAfter << key;
            }
            const RaceCounters& c = run.result.counters[static_cast<size_t>(r - 1)];
            Row& row = it->second.second;
            assign(d, row, counterFields[0], QString::number(c.entered));
            assign(d, row, counterFields[1], QString::number(c.started));
            assign(d, row, counterFields[2], QString::number(c.finished));
            assign(d, row, counterFields[3], oneDecimalOrEmpty(c.codePoints));
            assign(d, row, counterFields[4], oneDecimalOrEmpty(c.dnaPoints));
        }
        for (auto& [key, entry] : rows) {
            auto& [id, row] = entry;
            if (id < 0) {
                wf.insert(row);
                changed = true;
            } else if (*wf.row(id) != row) {
                wf.update(id, row);
                changed = true;
            }
        }
    }

    tx.commit();
    protocolKeys = keysAfter;

    store::ClassSettings& classes = m_dm.classSettings();
    if (classes.isDefined(n)) {
        classes[n].scored = true;
        if (!run.keepsClassStatuses)
            classes[n].discards = run.discards;
        classes[n].primaryScoring = run.primaryTakeover;
    }
    for (int k = 1; k <= 15; ++k)
        if (sharing[static_cast<size_t>(k)] && classes.isDefined(k))
            classes[k].scored = false;
    if (changed)
        m_dm.markModified();
    return changed;
}

} // namespace scoring
