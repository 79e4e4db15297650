#include "scoring/ResultWriter.h"

#include "platform/Numbers.h"
#include "scoring/ResultRows.h"
#include "scoring/core/RaceScoring.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"
#include "store/Keys.h"

#include <QHash>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace scoring {

namespace {

using store::Row;
using store::Table;
using store::TableId;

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

// New values for a stored row, kept beside it: a re-score mostly finds what it wrote the last
// time, so the row is neither copied nor written unless a value differs, and then only the fields
// that differ are written.
class RowChange {
public:
    RowChange(const store::TableDef& def, const Row& stored)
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
        const QVariant& current = pending ? *pending : m_stored[i];
        // The usual case, a text for a text field that holds the same text, without normalising.
        if (value.typeId() == QMetaType::QString && current.typeId() == QMetaType::QString &&
            m_def.fields[i].type == store::FieldType::Text &&
            QStringView(*static_cast<const QString*>(value.constData())).left(m_def.fields[i].width) ==
                *static_cast<const QString*>(current.constData()))
            return;
        QVariant normalized = store::normalizeValue(m_def.fields[i], value);
        if (current.isValid() == normalized.isValid() &&
            (!normalized.isValid() || store::compareValues(current, normalized, m_def.fields[i].type) == 0))
            return;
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
        Row row = m_stored;
        for (const auto& [f, v] : m_changes)
            row[static_cast<size_t>(f)] = v;
        return row;
    }

private:
    const store::TableDef& m_def;
    const Row& m_stored;
    std::vector<std::pair<int, QVariant>> m_changes;
};

// The total with one decimal as long as it fits the five characters of the field; from 1000 on
// ("1215,4" would be cut to "1215,") the whole number.
QString totalPointsText(float total)
{
    const QString oneDecimal = platform::numbers::formatFixed(total, 1);
    return oneDecimal.size() <= 5 ? oneDecimal : platform::numbers::formatFixed(total, 0);
}

QString oneDecimalOrEmpty(float value)
{
    return value == 0.0f ? QString() : platform::numbers::formatFixed(value, 1);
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

bool ResultWriter::write(const ClassRun& run, const std::unordered_map<std::string, EntryClasses>& classesOf)
{
    Table& segler = m_dm.table(TableId::Segler);
    Table& ergeb = m_dm.table(TableId::Ergeb);
    Table& klassen = m_dm.table(TableId::Klassen);
    Table& wf = m_dm.table(TableId::Wf);
    const int n = run.classNumber;
    const SeriesSettings& settings = run.settings;
    bool changed = false;
    QStringList& protocolKeys = m_dm.marks().protocolKeys;
    QStringList keysAfter = protocolKeys;

    BulkRun bulk(m_dm.marks().bulkRun);
    store::Transaction tx({&segler, &ergeb, &klassen, &wf});

    std::vector<QString> keys;
    keys.reserve(run.entries.size());
    for (const ScoringEntry& e : run.entries)
        keys.push_back(text(e.key));

    // Entries.
    std::set<int> sharing;
    {
        const auto& d = segler.def();
        const int rank = d.fieldIndex(QStringLiteral("GesamtRg"));
        const int total = d.fieldIndex(QStringLiteral("GesamtPk"));
        const int rl = d.fieldIndex(QStringLiteral("RLPk"));
        for (size_t i = 0; i < run.entries.size(); ++i) {
            const ScoringEntry& e = run.entries[i];
            const auto id = segler.findKey({keys[i]});
            if (!id)
                continue;
            RowChange row(d, *segler.row(*id));
            row.set(rank, std::max(0, e.seriesRank));
            row.set(total, totalPointsText(e.totalPoints));
            row.set(rl,
                    settings.rules.rankingList ? platform::numbers::formatFixed(e.rankingListPoints, 2) : QString());
            if (row.differs()) {
                segler.updateFields(*id, row.changes());
                changed = true;
            }
            if (const auto it = classesOf.find(e.key); it != classesOf.end())
                for (const int k : it->second)
                    if (k >= 1 && k <= 15 && k != n)
                        sharing.insert(k);
        }
    }

    // Results of every counted race.
    {
        const auto& d = ergeb.def();
        const int computedRank = d.fieldIndex(QStringLiteral("BerechRang"));
        const int correctedTime = d.fieldIndex(QStringLiteral("BerechZeit"));
        const int sailedTime = d.fieldIndex(QStringLiteral("GesegZeit"));
        const int points = d.fieldIndex(QStringLiteral("WfPkt"));
        const int classGroup = d.fieldIndex(QStringLiteral("PKlGr"));
        const int key = d.fieldIndex(QStringLiteral("SSNr"));
        const int wfx = d.fieldIndex(QStringLiteral("Wfx"));
        const int race = d.fieldIndex(QStringLiteral("Wf"));
        const int nat = d.fieldIndex(QStringLiteral("Nat"));
        const int sailNumber = d.fieldIndex(QStringLiteral("SNr"));
        const int sailedRank = d.fieldIndex(QStringLiteral("GesegRang"));
        // Texts that repeat down the rows are made once: ranks, points (a points text depends on
        // the points and their mark only) and the class number.
        const QVariant classText(QString::number(n));
        std::vector<QVariant> rankTexts;
        std::unordered_map<std::uint64_t, QVariant> pointsTexts;
        const auto rankOf = [&](int rank) -> const QVariant& {
            const auto i = static_cast<size_t>(rank);
            if (i >= rankTexts.size())
                rankTexts.resize(i + 1);
            if (!rankTexts[i].isValid())
                rankTexts[i] = QString::number(rank);
            return rankTexts[i];
        };
        const auto pointsOf = [&](const RaceResult& result) -> const QVariant& {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &result.points, sizeof bits);
            const std::uint64_t memo = (std::uint64_t(static_cast<unsigned char>(pointsMark(result))) << 32) | bits;
            auto it = pointsTexts.find(memo);
            if (it == pointsTexts.end())
                it = pointsTexts.emplace(memo, QVariant(text(racePointsText(result)))).first;
            return it->second;
        };
        // A result records the class it was sailed in: a primary class that computed the race.
        // A fixed race keeps the class of the split it was sailed in, and a secondary class
        // (the overall result of a group split) sails no race of its own.
        const store::ClassSettings& classes = m_dm.classSettings();
        const bool sailedHere = !classes.isDefined(n) || classes[n].kind != QLatin1Char('S');
        // The new values of a result row; a row that is inserted has no stored rank to clear.
        const auto fill = [&](RowChange& row, const RaceResult& result, bool stored, int r) {
            if (result.code != Code::None)
                row.set(computedRank, text(std::string(codeText(result.code))));
            else if (result.computedRank > 0)
                row.set(computedRank, rankOf(result.computedRank));
            else
                row.set(computedRank, stored ? QString() : QStringLiteral("0"));
            row.set(correctedTime,
                    result.correctedTime == 0 ? QString() : text(correctedTimeText(result.correctedTime)));
            if (result.sailedTime > 0)
                row.set(sailedTime, text(timeTextOfSeconds(result.sailedTime)));
            row.set(points, pointsOf(result));
            if (sailedHere && (isComputedStatus(settings.status(r)) || !stored))
                row.set(classGroup, classText);
        };

        // The stored rows in one walk in stored order (see the loader), the row of race key r
        // taking the result of race r.
        QHash<QString, size_t> entryOf;
        entryOf.reserve(static_cast<qsizetype>(keys.size()));
        for (size_t i = 0; i < keys.size(); ++i)
            entryOf.insert(keys[i], i);
        std::vector<std::array<bool, kRaces>> stored(run.entries.size());
        // The rows are found first, so each changed row is written at once: no copy of the changed
        // rows waits beside the table.
        for (const ResultRow& found : resultRowsOf(ergeb, entryOf)) {
            const int r = integerOfValue((*found.row)[static_cast<size_t>(wfx)]);
            if (!isCountedStatus(settings.status(r)))
                continue;
            stored[found.entry][static_cast<size_t>(r - 1)] = true;
            RowChange row(d, *found.row);
            fill(row, run.entries[found.entry].race(r), true, r);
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
                assign(d, fresh, key, keys[i]);
                assign(d, fresh, wfx, r);
                assign(d, fresh, race, r);
                assign(d, fresh, nat, text(e.nationality));
                assign(d, fresh, sailNumber, text(e.sailNumber));
                assign(d, fresh, sailedRank, QStringLiteral("0"));
                RowChange row(d, fresh);
                fill(row, e.race(r), false, r);
                ergeb.insert(row.differs() ? row.take() : std::move(fresh));
                changed = true;
            }
        }
    }

    // The class and the classes that share entries with it.
    {
        const auto& d = klassen.def();
        const int nr = d.fieldIndex(QStringLiteral("KlNr"));
        const int statuses = d.fieldIndex(QStringLiteral("Gewert_Wf"));
        const int discards = d.fieldIndex(QStringLiteral("Anz_Strei"));
        const int scored = d.fieldIndex(QStringLiteral("Gewert_Ok"));
        const int primary = d.fieldIndex(QStringLiteral("PrimWert"));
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
            } else if (sharing.count(k) != 0) {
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
        const int keyField = d.fieldIndex(QStringLiteral("KlWf"));
        const int nr = d.fieldIndex(QStringLiteral("KlNr"));
        const int raceNr = d.fieldIndex(QStringLiteral("WfNr"));
        const int kind = d.fieldIndex(QStringLiteral("WfArt"));
        const int counterFields[] = {d.fieldIndex(QStringLiteral("SegGemeldet")),
                                     d.fieldIndex(QStringLiteral("SegGestartet")),
                                     d.fieldIndex(QStringLiteral("SegGezeitet")), d.fieldIndex(QStringLiteral("PkDnf")),
                                     d.fieldIndex(QStringLiteral("PkDna"))};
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
    for (const int k : sharing)
        if (classes.isDefined(k))
            classes[k].scored = false;
    if (changed)
        m_dm.markModified();
    return changed;
}

} // namespace scoring
