/*
 * Records the finish order of a race in the Count field of the entries. Waiting boats hold
 * kWaiting, and each taken boat gets kFirstTaken plus the running finishSequence of the
 * ResultSession. Classes ranked by place also get the next place from their finishCounter. Boats
 * are searched by sail number across the whole Segler table and stored through the SegZE view.
 * deleteLast undoes the boat with the highest Count below kListedEnd and rebuilds its class's
 * counter through RankMoves.
 */
#include "FinishOrder.h"

#include "RankMoves.h"
#include "ResultRules.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"

namespace entry {

using store::RowId;

namespace {
// A Count from 1 up to just below kListedEnd counts as finished, and exactly kWaiting means
// waiting for the finish.
constexpr int kWaiting = 3000;
constexpr int kFirstTaken = 1000;
constexpr int kListedEnd = 2000;
} // namespace

FinishOrder::FinishOrder(store::DataModule& dm, platform::Prompter& prompter, ResultSession& session,
                         ResultRules& rules, RankMoves& moves)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_session(session)
    , m_rules(rules)
    , m_moves(moves)
{}

void FinishOrder::showWaiting()
{
    store::View& ze = m_dm.SegZE();
    if (!ze.isActive())
        return;
    // The filter stays while boats are taken; setting it anew would rebuild the list each time.
    if (!ze.isFiltered() || ze.filterText() != QStringLiteral("Count = %1").arg(kWaiting))
        m_dm.filterFinishOrder(kWaiting, 0);
    ze.first();
}

// Fails without change when SegZE is closed, or the entry is not reachable in it, not waiting or
// not editable. Only classes with result type R or none get a place: with finishCounter 4 and
// finishSequence 7, the boat gets place 5 and Count 1008.
bool FinishOrder::record(RowId entry, bool withPlace)
{
    store::View& ze = m_dm.SegZE();
    if (!ze.isActive() || !ze.gotoRow(entry) || ze.integer(QStringLiteral("Count")) != kWaiting || !ze.edit())
        return false;
    const int cls = ze.text(QStringLiteral("PKl")).toInt();
    store::ClassSettings& classes = m_dm.classSettings();
    const bool ranked = withPlace && classes.isDefined(cls) &&
                        (classes[cls].resultType == QLatin1Char('R') || classes[cls].resultType.isNull());
    if (ranked)
        ze.setValue(QStringLiteral("GesegRg"), QString::number(classes[cls].finishCounter + 1));
    ze.setValue(QStringLiteral("Count"), kFirstTaken + m_session.finishSequence + 1);
    m_rules.setMark(ResultRules::Mark::SegZE);
    if (!ze.post()) {
        ze.cancel();
        return false;
    }
    // Counted only once the boat is stored: a refused store hands out neither place nor number.
    if (ranked)
        ++classes[cls].finishCounter;
    ++m_session.finishSequence;
    return true;
}

// Sail numbers are compared trimmed and ignoring case. Entries whose Count is neither kWaiting nor
// in the finished range appear in neither list.
FinishOrder::Found FinishOrder::find(const QString& sailNumber) const
{
    Found found;
    const QString wanted = sailNumber.trimmed();
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const int snr = segler.def().fieldIndex(QStringLiteral("SNr"));
    const int count = segler.def().fieldIndex(QStringLiteral("Count"));
    for (const auto& [id, row] : segler.rows()) {
        if (row[snr].toString().trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const int c = row[count].toInt();
        if (c == kWaiting)
            found.waiting.push_back(id);
        else if (c >= 1 && c < kListedEnd)
            found.finished.push_back(id);
    }
    return found;
}

void FinishOrder::tellNotFound()
{
    m_prompter.error(QStringLiteral("Diese Segel-Nr. wurde  w e d e r  im Zieleinlauf-Fenster  n o c h  im "
                                    "Hauptfenster gefunden!"));
}

FinishOrder::Search FinishOrder::recordSailNumber(const QString& sailNumber, std::vector<RowId>& matches)
{
    Found found = find(sailNumber);
    matches = std::move(found.waiting);
    // A single waiting boat is recorded at once, and if recording fails the result is NotFound
    // without a message. Several waiting boats are handed back in matches for the caller to choose
    // from.
    if (matches.size() == 1) {
        const RowId id = matches.front();
        matches.clear();
        return record(id) ? Search::Recorded : Search::NotFound;
    }
    if (matches.size() > 1)
        return Search::Several;
    if (!found.finished.empty()) {
        m_prompter.warning(
            QStringLiteral("Diese Segel-Nr. wurde im Hauptfenster gefunden und hat bereits Ergebnisse!"));
        return Search::AlreadyFinished;
    }
    tellNotFound();
    return Search::NotFound;
}

// Returns -1 when no entry has finished. On equal counts, the first row met in the walk stays.
RowId FinishOrder::lastFinisher() const
{
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const int count = segler.def().fieldIndex(QStringLiteral("Count"));
    RowId last = -1;
    int highest = 0;
    for (const auto& [id, row] : segler.rows()) {
        const int c = row[count].toInt();
        if (c >= 1 && c < kListedEnd && c > highest) {
            highest = c;
            last = id;
        }
    }
    return last;
}

bool FinishOrder::deleteLast()
{
    const RowId last = lastFinisher();
    if (last < 0)
        return false;
    store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::TableDef& d = segler.def();
    const int cls = segler.row(last)->at(d.fieldIndex(QStringLiteral("PKl"))).toString().toInt();
    store::ClassSettings& classes = m_dm.classSettings();
    const bool individual = classes.isDefined(cls) && classes[cls].resultType == QLatin1Char('S');
    m_rules.eraseResult(last, individual);
    m_rules.writeFields(last, {{d.fieldIndex(QStringLiteral("Count")), kWaiting}});
    // The counter is recomputed from the highest place still held rather than decremented, so it
    // matches the places that remain.
    if (classes.isDefined(cls) && (classes[cls].resultType == QLatin1Char('R') || classes[cls].resultType.isNull()))
        classes[cls].finishCounter = m_moves.highestRank(cls);
    m_session.finishSequence = std::max(0, m_session.finishSequence - 1);
    return true;
}

} // namespace entry
