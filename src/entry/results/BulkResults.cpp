/*
 * Applies one change to all shown entries of a race, each method under one named journal action.
 * fillCode picks the entries with no place, finish time or code from the Segler table and stores
 * the code through the SegDr view. deleteAll erases the results through ResultRules, then clears
 * the race's digit in Gewert_Wf for each class chosen for results, updates the group-race flag and
 * marks the data modified. Both methods write Segler and Ergeb inside one transaction.
 */
#include "BulkResults.h"

#include "ResultLayout.h"
#include "ResultRules.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"
#include "store/GroupRaces.h"

namespace entry {

using store::RowId;
using store::View;

void BulkResults::fillCode(const std::vector<RowId>& shown, const QString& code)
{
    const store::ActionScope action(&m_dm.journal(), QStringLiteral("Code %1 für alle ohne Ergebnis").arg(code));
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::TableDef& d = segler.def();
    const int rank = d.fieldIndex(QStringLiteral("GesegRg"));
    const int finish = d.fieldIndex(QStringLiteral("GestopZt"));
    const int codeField = d.fieldIndex(QStringLiteral("DNF"));
    std::vector<RowId> open;
    // The open entries are collected before any write, so the stores made during the loop cannot
    // change which entries get the code.
    for (const RowId id : shown) {
        const store::Row& row = *segler.row(id);
        if (row[rank].toString().trimmed().isEmpty() &&
            scoring::isEmptyTimeText(row[finish].toString().toStdString()) &&
            row[codeField].toString().trimmed().isEmpty())
            open.push_back(id);
    }
    // Through the print view, whose stores go to the results table when marked.
    View& dr = m_dm.SegDr();
    View::Keeper keep(dr);
    dr.setFiltered(false);
    store::Transaction tx({&m_dm.table(store::TableId::Segler), &m_dm.table(store::TableId::Ergeb)});
    for (const RowId id : open) {
        // Entries the view cannot reach or edit are skipped without notice.
        if (!dr.gotoRow(id) || !dr.edit())
            continue;
        dr.setValue(QStringLiteral("DNF"), code);
        m_rules.setMark(ResultRules::Mark::SegDr);
        dr.post();
    }
    tx.commit();
}

void BulkResults::deleteAll(const std::vector<RowId>& shown, int race)
{
    const store::ActionScope action(&m_dm.journal(), QStringLiteral("Ergebnisse der Wf %1 gelöscht").arg(race));
    const store::ClassSettings& classes = m_dm.classSettings();
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const int pkl = segler.def().fieldIndex(QStringLiteral("PKl"));
    {
        store::Transaction tx({&m_dm.table(store::TableId::Segler), &m_dm.table(store::TableId::Ergeb)});
        for (const RowId id : shown) {
            // An unparsable PKl reads as class 0. The flag passed to eraseResult is true only for
            // classes whose type is S.
            const int cls = segler.row(id)->at(pkl).toString().toInt();
            m_rules.eraseResult(id, resultlayout::typeOf(classes, cls) == QLatin1Char('S'));
        }
        tx.commit();
    }
    store::Table& klassen = m_dm.table(store::TableId::Klassen);
    const int statuses = klassen.def().fieldIndex(QStringLiteral("Gewert_Wf"));
    // Classes that are not defined, not chosen for results, or have no Klassen row are skipped.
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n) {
        if (!classes.isDefined(n) || !classes[n].chosenForResults)
            continue;
        const auto id = klassen.findKey({n});
        if (!id)
            continue;
        store::Row row = *klassen.row(*id);
        // The text holds one character per race and is padded with '0' to 15: race 3 on "111"
        // gives "110000000000000". The race must lie in 1..15 for the index to exist.
        QString text = row[statuses].toString().leftJustified(15, QLatin1Char('0'));
        text[race - 1] = QLatin1Char('0');
        row[statuses] = text;
        klassen.update(*id, row);
    }
    // With no group race scored or fixed left, the group scoring starts again from the beginning.
    store::updateGroupRacesFlag(m_dm);
    m_dm.markModified();
}

} // namespace entry
