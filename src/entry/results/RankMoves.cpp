/*
 * Works out which other entries of a class shift one place when a rank is inserted or removed, and
 * stores those shifts. holders reads the current ranks from Segler, planInsert and planClose
 * replace m_plan, and apply writes the plan through the print view so each change is marked for
 * Ergeb. ResultChecks plans during its checks, clears the plan when a check fails and calls apply
 * only after the edited row is stored.
 */
#include "RankMoves.h"

#include "ResultRules.h"
#include "store/DataModule.h"

#include <algorithm>
#include <set>

namespace entry {

using store::RowId;

RankMoves::RankMoves(store::DataModule& dm, ResultRules& rules)
    : m_dm(dm)
    , m_rules(rules)
{}

std::vector<RankMoves::Holder> RankMoves::holders(int classNumber, const QString& exceptKey) const
{
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::TableDef& d = segler.def();
    const int pkl = d.fieldIndex(QStringLiteral("PKl"));
    const int rank = d.fieldIndex(QStringLiteral("GesegRg"));
    const int key = d.fieldIndex(QStringLiteral("SSNr"));
    const int count = d.fieldIndex(QStringLiteral("Count"));
    std::vector<Holder> out;
    for (const auto& [id, row] : segler.rows()) {
        const QString text = row[rank].toString().trimmed();
        // Only numbered entries (Count 1 or more) of the class are taken; ranks that are not whole
        // numbers are skipped.
        if (text.isEmpty() || row[pkl].toString().toInt() != classNumber || row[count].toInt() < 1)
            continue;
        if (row[key].toString() == exceptKey)
            continue;
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok)
            out.push_back({id, value});
    }
    return out;
}

int RankMoves::highestRank(int classNumber) const
{
    int highest = 0;
    for (const Holder& h : holders(classNumber, QString()))
        highest = std::max(highest, h.rank);
    return highest;
}

void RankMoves::planInsert(int classNumber, const QString& key, int rank, int entryCount)
{
    const std::vector<Holder> others = holders(classNumber, key);
    std::set<int> held;
    int highest = 0;
    for (const Holder& h : others) {
        held.insert(h.rank);
        highest = std::max(highest, h.rank);
    }
    // Ranks from rank up to the first unheld place move up by one. With others at 1, 2, 3, 5, rank
    // 2 and six entries, place 4 is free, so 2 becomes 3 and 3 becomes 4 while 5 stays. When no
    // place up to max(highest, entryCount) is free, every rank from rank upward moves.
    const int m = std::max(highest, entryCount);
    int free = m + 1;
    for (int f = rank; f <= m; ++f)
        if (!held.count(f)) {
            free = f;
            break;
        }
    m_plan.clear();
    for (const Holder& h : others)
        if (h.rank >= rank && h.rank < free)
            m_plan.push_back({h.id, h.rank + 1});
}

void RankMoves::planClose(int classNumber, const QString& key, int oldRank)
{
    m_plan.clear();
    for (const Holder& h : holders(classNumber, key))
        if (h.rank > oldRank)
            m_plan.push_back({h.id, h.rank - 1});
}

void RankMoves::apply()
{
    if (m_plan.empty())
        return;
    const std::vector<Holder> plan = std::move(m_plan);
    m_plan.clear();
    store::View& dr = m_dm.SegDr();
    store::View::Keeper keep(dr);
    dr.setFiltered(false);
    store::Transaction tx({&m_dm.table(store::TableId::Segler), &m_dm.table(store::TableId::Ergeb)});
    for (const Holder& h : plan) {
        // Entries that cannot be found or edited in the view are skipped.
        if (!dr.gotoRow(h.id) || !dr.edit())
            continue;
        dr.setValue(QStringLiteral("GesegRg"), QString::number(h.rank));
        m_rules.setMark(ResultRules::Mark::SegDr);
        dr.post();
    }
    tx.commit();
}

} // namespace entry
