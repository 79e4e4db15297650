/*
 * Matches entries of the Segler table by sail number and builds the pick-list lines shown when
 * several entries match. find keeps only the given rows whose SNr equals the wanted number, with
 * both sides trimmed and letter case ignored. describe then turns those row ids into tab-separated
 * lines of nationality, sail number and class number, and adds the class name when asked for and
 * the class is defined.
 */
#include "SailNumberSearch.h"

#include "store/DataModule.h"

namespace entry {

using store::RowId;

std::vector<RowId> SailNumberSearch::find(const std::vector<RowId>& rows, const QString& sailNumber) const
{
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const int snr = segler.def().fieldIndex(QStringLiteral("SNr"));
    const QString wanted = sailNumber.trimmed();
    std::vector<RowId> out;
    // The result keeps the order of rows, so the pick list from describe lists the matches in the
    // order the caller passed them.
    for (const RowId id : rows)
        if (segler.row(id)->at(snr).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            out.push_back(id);
    return out;
}

std::vector<SailNumberSearch::Match> SailNumberSearch::describe(const std::vector<RowId>& ids, bool withClassName) const
{
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::TableDef& d = segler.def();
    const int nat = d.fieldIndex(QStringLiteral("Nat"));
    const int snr = d.fieldIndex(QStringLiteral("SNr"));
    const int pkl = d.fieldIndex(QStringLiteral("PKl"));
    std::vector<Match> out;
    for (const RowId id : ids) {
        const store::Row& row = *segler.row(id);
        // The class is stored as text; text that is not a number converts to 0, and the line then
        // shows 0 rather than the stored text.
        const int cls = row[pkl].toString().toInt();
        QString text =
            row[nat].toString() + QLatin1Char('\t') + row[snr].toString() + QLatin1Char('\t') + QString::number(cls);
        // The class name is added only when asked for and the class is defined, so a line has
        // three or four tab-separated parts.
        if (withClassName && m_dm.classSettings().isDefined(cls))
            text += QLatin1Char('\t') + m_dm.classSettings()[cls].name;
        out.push_back({id, text});
    }
    return out;
}

} // namespace entry
