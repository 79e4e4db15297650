/*
 * Copies the open race's results from Ergeb into the working fields of the Segler entries, numbers
 * the entries of the chosen classes, and undoes the class swaps that group mode makes. load clears
 * every entry and refills only those whose class for the race is chosen. buildOrder then reads the
 * same fields to set Sort and Count, and restoreGroupClasses puts back each PKl that load moved
 * into SavePKl. All writes go through ResultRules::writeFields inside a transaction on Segler.
 */
#include "RaceLoader.h"

#include "ResultChecks.h"
#include "ResultRules.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"

#include <algorithm>

namespace entry {

using store::RowId;

namespace {

struct SeglerFields {
    explicit SeglerFields(const store::TableDef& d)
        : key(d.fieldIndex(QStringLiteral("SSNr")))
        , pkl(d.fieldIndex(QStringLiteral("PKl")))
        , savePkl(d.fieldIndex(QStringLiteral("SavePKl")))
        , rank(d.fieldIndex(QStringLiteral("GesegRg")))
        , start(d.fieldIndex(QStringLiteral("StartZt")))
        , finish(d.fieldIndex(QStringLiteral("GestopZt")))
        , sailed(d.fieldIndex(QStringLiteral("GesegZt")))
        , code(d.fieldIndex(QStringLiteral("DNF")))
        , points(d.fieldIndex(QStringLiteral("WiedGutPk")))
        , zfp(d.fieldIndex(QStringLiteral("ReserveS")))
        , count(d.fieldIndex(QStringLiteral("Count")))
        , sort(d.fieldIndex(QStringLiteral("Sort")))
    {}
    int key, pkl, savePkl, rank, start, finish, sailed, code, points, zfp, count, sort;
};

bool isEmptyTime(const QString& text)
{
    return scoring::isEmptyTimeText(text.toStdString());
}

} // namespace

RaceLoader::RaceLoader(store::DataModule& dm, ResultSession& session, ResultRules& rules, ResultChecks& checks)
    : m_dm(dm)
    , m_session(session)
    , m_rules(rules)
    , m_checks(checks)
{}

bool RaceLoader::chosen(int classNumber) const
{
    return m_dm.classSettings().isDefined(classNumber) && m_dm.classSettings()[classNumber].chosenForResults;
}

void RaceLoader::load()
{
    store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::Table& ergeb = m_dm.table(store::TableId::Ergeb);
    const SeglerFields f(segler.def());
    const store::TableDef& ed = ergeb.def();
    const int eRank = ed.fieldIndex(QStringLiteral("GesegRang"));
    const int eFinish = ed.fieldIndex(QStringLiteral("GestopZeit"));
    const int eCode = ed.fieldIndex(QStringLiteral("DNF"));
    const int ePoints = ed.fieldIndex(QStringLiteral("WiedgutPkt"));
    const int eZfp = ed.fieldIndex(QStringLiteral("ReserveS"));
    const int eStart = ed.fieldIndex(QStringLiteral("ZielZeit"));
    const int eGroup = ed.fieldIndex(QStringLiteral("PKlGr"));
    const store::ClassSettings& classes = m_dm.classSettings();
    const auto groupScored = [&classes](int n) { return classes.isDefined(n) && classes[n].groupScoring; };

    // Class start per class number, filled only for chosen classes of result type Z or U; S
    // classes keep the start stored with each result. With store=false the stored start string is
    // read but not padded.
    std::array<QString, 16> starts;
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        if (chosen(n) && (classes[n].resultType == QLatin1Char('Z') || classes[n].resultType == QLatin1Char('U')))
            starts[n] = m_checks.classStart(n, false);

    // While loading is set, ResultChecks does not re-arm negativeTimeAllowed, so sailedTime shows
    // the negative-time message at most once for all entries.
    m_session.loading = true;
    m_session.negativeTimeAllowed = true;
    m_session.clockStartWarning = true;
    m_session.entryCounts.fill(0);
    store::Transaction tx({&segler});
    // The ids are copied first so the loop does not walk segler.rows() while writeFields changes
    // its rows.
    std::vector<RowId> ids;
    ids.reserve(segler.rows().size());
    for (const auto& [id, row] : segler.rows())
        ids.push_back(id);
    for (const RowId id : ids) {
        const store::Row& row = *segler.row(id);
        // Every entry starts from cleared working fields. The code below overwrites them by
        // position (0 rank, 1 start, 2 finish, 3 sailed, 4 code, 5 points, 6 ZFP), so this order
        // must stay fixed.
        std::vector<std::pair<int, QVariant>> values = {{f.rank, QVariant()},
                                                        {f.start, QVariant()},
                                                        {f.finish, QVariant()},
                                                        {f.sailed, QVariant()},
                                                        {f.code, QVariant()},
                                                        {f.points, QVariant()},
                                                        {f.zfp, 0},
                                                        {f.count, 0}};
        const int ownClass = row[f.pkl].toString().toInt();
        int cls = ownClass;
        QString start;
        QString finish;
        const auto result = ergeb.findKey({row[f.key].toString(), m_session.race});
        if (result) {
            const store::Row& res = *ergeb.row(*result);
            // In group mode the class for this race is the group stored with the result (PKlGr),
            // not the entry's own class.
            if (m_session.groupMode)
                cls = res[eGroup].toString().toInt();
            if (chosen(cls)) {
                // A group-scored entry that sailed this race in another group keeps its own class
                // in SavePKl and takes the group number in PKl; restoreGroupClasses reverses both.
                if (m_session.groupMode && groupScored(ownClass) && cls != ownClass) {
                    values.emplace_back(f.savePkl, row[f.pkl]);
                    values.emplace_back(f.pkl, QString::number(cls));
                }
                values[0].second = res[eRank];
                finish = res[eFinish].toString();
                values[2].second = res[eFinish];
                values[4].second = res[eCode];
                values[5].second = res[ePoints];
                values[6].second = res[eZfp].toInt();
                // Only S classes take the start from the result row; Z and U classes get the class
                // start further down.
                if (classes[cls].resultType == QLatin1Char('S')) {
                    start = res[eStart].toString();
                    values[1].second = start;
                }
            } else if (m_session.groupMode && groupScored(ownClass)) {
                // A result whose group is not chosen empties PKl of a group-scored entry and sets
                // cls to 0, so the entry is neither counted nor given times.
                values.emplace_back(f.savePkl, row[f.pkl]);
                values.emplace_back(f.pkl, QString());
                cls = 0;
            }
        }
        // An entry without a result for the race still counts here when its own class is chosen,
        // and checkRank later compares typed ranks against these counts.
        if (chosen(cls)) {
            ++m_session.entryCounts[static_cast<size_t>(cls)];
            if (!starts[static_cast<size_t>(cls)].isEmpty()) {
                start = starts[static_cast<size_t>(cls)];
                values[1].second = start;
            }
            if (!isEmptyTime(start) && !isEmptyTime(finish))
                values[3].second = m_checks.sailedTime(start, finish);
        }
        // Every entry is written, so entries of classes that are not chosen end with cleared
        // working fields too.
        m_rules.writeFields(id, values);
    }
    tx.commit();
    m_session.loading = false;
}

void RaceLoader::buildOrder(Order order, bool finishOrder)
{
    store::Table& segler = m_dm.table(store::TableId::Segler);
    const SeglerFields f(segler.def());
    store::ClassSettings& classes = m_dm.classSettings();
    struct Item {
        RowId id;
        QString sort;
        QString key;
        bool hasResult;
    };
    std::vector<Item> items;
    std::array<int, 16> highest{};
    for (const auto& [id, row] : segler.rows()) {
        const int cls = row[f.pkl].toString().toInt();
        if (!chosen(cls))
            continue;
        const QString code = row[f.code].toString().trimmed();
        const QString rank = row[f.rank].toString().trimmed();
        const QString finish = row[f.finish].toString();
        // Sort keys compare as text, so codes ('7' + code) follow ranks ('5' + rank), and both
        // follow the finish times ('3000' + time) of timed classes. Ranks are right-justified to
        // three places: rank 9 gives "5  9" and rank 12 gives "5 12", and the space sorts before
        // '1'.
        QString sort;
        if (!code.isEmpty())
            sort = QStringLiteral("7") + code;
        else if (classes[cls].resultType != QLatin1Char('R') && !classes[cls].resultType.isNull())
            sort = QStringLiteral("3000") + finish;
        else
            sort = QStringLiteral("5") + rank.rightJustified(3, QLatin1Char(' '));
        // An entry has a result when it has a code, a rank or a finish time; in finish order only
        // such entries get running numbers.
        const bool hasResult = !code.isEmpty() || !rank.isEmpty() || !isEmptyTime(finish);
        highest[static_cast<size_t>(cls)] = std::max(highest[static_cast<size_t>(cls)], rank.toInt());
        items.push_back({id, sort, row[f.key].toString(), hasResult});
    }
    // Sail-number order outside finish order ignores the Sort key; every other case sorts by Sort,
    // then by key.
    if (order == Order::SailNumber && !finishOrder)
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    else
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.sort != b.sort ? a.sort < b.sort : a.key < b.key;
        });
    store::Transaction tx({&segler});
    int number = 0;
    for (const Item& item : items) {
        int count = 0;
        // In finish order an entry without a result gets 3000, the value the waiting list of
        // FinishOrder shows; finishers are numbered 1, 2, 3 in sorted order.
        if (!finishOrder || item.hasResult)
            count = ++number;
        else
            count = 3000;
        m_rules.writeFields(item.id, {{f.sort, item.sort}, {f.count, count}});
    }
    tx.commit();
    if (finishOrder) {
        // finishSequence holds the number of finishers just numbered, and each chosen class's
        // finishCounter holds its highest rank (toInt gives 0 for an empty rank).
        m_session.finishSequence = number;
        for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
            if (chosen(n))
                classes[n].finishCounter = highest[static_cast<size_t>(n)];
    }
}

// Each entry with a SavePKl gets it back in PKl and SavePKl is emptied, so a second call finds
// nothing to restore.
void RaceLoader::restoreGroupClasses()
{
    store::Table& segler = m_dm.table(store::TableId::Segler);
    const SeglerFields f(segler.def());
    std::vector<RowId> ids;
    for (const auto& [id, row] : segler.rows())
        if (!row[f.savePkl].toString().isEmpty())
            ids.push_back(id);
    store::Transaction tx({&segler});
    for (const RowId id : ids)
        m_rules.writeFields(id, {{f.pkl, segler.row(id)->at(f.savePkl)}, {f.savePkl, QVariant()}});
    tx.commit();
}

} // namespace entry
