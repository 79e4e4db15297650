/*
 * Decides from the class table whether any race of the group scoring has been scored, and keeps
 * the GrupWfn flag of the first header row in step with that. The data module is marked modified
 * only when the flag is really written.
 */
#include "GroupRaces.h"

#include "DataModule.h"

namespace store {

bool groupRacesScored(const Table& klassen)
{
    if (!klassen.isOpen())
        return false;
    const TableDef& d = klassen.def();
    const auto group = static_cast<size_t>(d.fieldIndex(QStringLiteral("GR_Wert")));
    const auto kind = static_cast<size_t>(d.fieldIndex(QStringLiteral("Kl_Art")));
    const auto statuses = static_cast<size_t>(d.fieldIndex(QStringLiteral("Gewert_Wf")));
    for (const auto& [id, row] : klassen.rows()) {
        // Classes outside group scoring are skipped, and so are those of kind "S", whatever their
        // case or surrounding spaces.
        if (!row[group].toBool() || row[kind].toString().trimmed().toUpper() == QStringLiteral("S"))
            continue;
        const QString text = row[statuses].toString();
        // Any '1' or '2' anywhere in the status text is enough; for example, "0021" counts as
        // scored.
        if (text.contains(QLatin1Char('1')) || text.contains(QLatin1Char('2')))
            return true;
    }
    return false;
}

bool updateGroupRacesFlag(DataModule& dm)
{
    Table& header = dm.table(TableId::Regatta);
    if (!header.isOpen() || header.rows().empty())
        return false;
    const bool scored = groupRacesScored(dm.table(TableId::Klassen));
    const auto field = static_cast<size_t>(header.def().fieldIndex(QStringLiteral("GrupWfn")));
    // Only the first header row is read and kept in step.
    const auto& [id, stored] = *header.rows().begin();
    if (stored[field].isValid() && stored[field].toBool() == scored)
        return false;
    // An unset flag already reads as not scored, so it is not written just to store false.
    if (!stored[field].isValid() && !scored)
        return false;
    Row row = stored;
    row[field] = scored;
    header.update(id, std::move(row));
    dm.markModified();
    return true;
}

} // namespace store
