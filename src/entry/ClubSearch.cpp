/*
 * Lists every club of the Cl view, with filter and index name cleared for the scan, as tab-joined
 * rows, and picks a start row near the typed text. choose, close, saveNewClub and cancelNewClub
 * hand their result to the look-up target's write and store callbacks and then set the done flag.
 * saveNewClub refuses a duplicate found in Cl before inserting into Clubs.
 */
#include "ClubSearch.h"

#include "platform/Prompter.h"
#include "store/DataModule.h"

namespace entry {

ClubSearch::ClubSearch(store::DataModule& dm, platform::Prompter& prompter, LookupTarget target, const QString& typed,
                       bool suppressDsv)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_target(std::move(target))
    , m_suppressDsv(suppressDsv)
{
    store::View& cl = m_dm.Cl();
    // With Cl inactive the list stays empty and the start row stays 0.
    if (!cl.isActive())
        return;
    store::View::Keeper keep(cl);
    cl.setFiltered(false);
    cl.setIndexName(QString());
    const store::Table& table = cl.table();
    const int club = table.def().fieldIndex(QStringLiteral("Club"));
    const int dsv = table.def().fieldIndex(QStringLiteral("DSVNr"));
    const int name = table.def().fieldIndex(QStringLiteral("ClubName"));
    const int remark = table.def().fieldIndex(QStringLiteral("Bemerkung"));
    const QString wanted = typed.trimmed().toUpper();
    m_startRow = -1;
    for (const store::RowId id : cl.rowIds()) {
        const store::Row& row = *table.row(id);
        // The start row is the first club whose upper-cased abbreviation is at or after the
        // upper-cased typed text; typing "kys" lands on the first abbreviation not below "KYS".
        if (m_startRow < 0 && !wanted.isEmpty() && row[club].toString().toUpper() >= wanted)
            m_startRow = static_cast<int>(m_rows.size());
        m_rows << QStringList{row[club].toString(), row[dsv].toString(), row[name].toString(), row[remark].toString()}
                      .join(QLatin1Char('\t'));
    }
    if (m_startRow < 0)
        m_startRow = wanted.isEmpty() ? 0 : std::max(0, static_cast<int>(m_rows.size()) - 1);
}

void ClubSearch::choose(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QStringList parts = m_rows[row].split(QLatin1Char('\t'));
    if (m_target.write)
        m_target.write(parts.value(0), m_suppressDsv ? QString() : parts.value(1));
    if (m_target.store)
        m_target.store();
    m_done = true;
}

void ClubSearch::close()
{
    // Closing without a choice blanks both target fields.
    if (!m_done && m_target.write)
        m_target.write(QString(), QString());
    m_done = true;
}

bool ClubSearch::saveNewClub(const NewClub& club)
{
    const QString abbreviation = club.club.trimmed();
    const QString dsv = club.dsv.trimmed().toUpper();
    // The fields are written before the empty check, so a refused save still leaves the typed
    // abbreviation in the target.
    if (m_target.write)
        m_target.write(abbreviation, m_suppressDsv ? QString() : dsv);
    if (abbreviation.isEmpty()) {
        m_prompter.warning(QStringLiteral(
            "Bitte eine Club-Abkürzung eingeben.\rOhne Angabe eines Clubs ist das Speichern nicht möglich!"));
        return false;
    }
    store::View& clubs = m_dm.Clubs();
    if (!clubs.isActive())
        return false;
    {
        store::View& cl = m_dm.Cl();
        store::View::Keeper keep(cl);
        // Cl is narrowed by the abbreviation, and any remaining row with the same upper-cased DSV
        // number counts as a duplicate.
        m_dm.filterClubs(abbreviation);
        const int dsvField = cl.fieldIndex(QStringLiteral("DSVNr"));
        for (const store::RowId id : cl.rowIds()) {
            if (cl.table().row(id)->at(dsvField).toString().toUpper() == dsv) {
                m_prompter.warning(QStringLiteral("Die Clubabkürzung \"%1\" mit der DSV-Nr \"%2\" \rexistiert "
                                                  "bereits!\rEine doppelte Speicherung ist  n i c h t  möglich.")
                                       .arg(abbreviation, dsv));
                return false;
            }
        }
    }
    // A pending edit on Clubs is posted before the new row is inserted.
    clubs.postIfEditing();
    clubs.insert();
    clubs.setValue(QStringLiteral("Club"), abbreviation);
    clubs.setValue(QStringLiteral("DSVNr"), dsv);
    clubs.setValue(QStringLiteral("ClubName"), club.name);
    clubs.setValue(QStringLiteral("Bemerkung"), club.remark);
    if (!clubs.post()) {
        // A refused post cancels the insert and returns false, which keeps the dialog open.
        clubs.cancel();
        return false;
    }
    if (m_target.store)
        m_target.store();
    m_done = true;
    return true;
}

void ClubSearch::cancelNewClub(const QString& club)
{
    m_prompter.information(QStringLiteral("Der Club  \"%1\"  wurde  n i c h t  gespeichert!").arg(club));
    if (m_target.write)
        m_target.write(QString(), QString());
    m_done = true;
}

} // namespace entry
