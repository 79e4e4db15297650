/*
 * Keeps the order of the entry grid in the shared EntrySession. bySailNumber clears the view's
 * index so that the view's own order applies, and byBirth writes birthKey values into each entry's
 * Sort field and selects the SORT index. Choosing the order already in force turns descending
 * round, while choosing the other order resets it to ascending. rowIndex then maps grid positions
 * onto the view's rows.
 */
#include "EntrySorting.h"

#include "EntrySession.h"
#include "store/DataModule.h"
#include "store/rules/ValueChecks.h"

#include <utility>
#include <vector>

namespace entry {

// For long dates, the separators are stripped and six digits are read as day, month and year:
// "03.07.85" becomes "030785" and then "19850703". Otherwise only a two-digit year counts: "07"
// gives "2007", and "7" gives empty.
QString EntrySorting::birthKey(const QString& year, const QString& date, bool longDates)
{
    const auto fullYear = [](const QString& yy) {
        const int y = yy.toInt();
        return QString::number(y <= 30 ? 2000 + y : 1900 + y);
    };
    const auto twoDigits = [](const QString& t) { return t.size() == 2 && t[0].isDigit() && t[1].isDigit(); };
    if (longDates) {
        QString digits = date;
        digits.remove(QLatin1Char('/')).remove(QLatin1Char('.')).remove(QLatin1Char(' '));
        if (digits.size() != 6 || !store::valuechecks::digitsOnly(nullptr, digits, false))
            return {};
        return fullYear(digits.mid(4, 2)) + digits.mid(2, 2) + digits.left(2);
    }
    return twoDigits(year) ? fullYear(year) : QString();
}

// For example, with 10 rows in descending order, position 0 maps to row 9.
int EntrySorting::rowIndex(int position, int count) const
{
    return m_session.descending ? count - 1 - position : position;
}

void EntrySorting::bySailNumber()
{
    store::View& s = m_dm.Segler();
    // Sail order is in force only when neither the view's index nor the session's sort index is
    // set.
    m_session.descending = s.indexName().isEmpty() && m_session.sortIndex.isEmpty() ? !m_session.descending : false;
    s.setIndexName(QString());
    m_session.sortIndex.clear();
}

void EntrySorting::byBirth()
{
    store::View& s = m_dm.Segler();
    const bool longDates = m_dm.Regatta().isActive() && m_dm.Regatta().boolean(QStringLiteral("JGLang"));
    store::Table& table = s.table();
    const int sortField = table.def().fieldIndex(QStringLiteral("Sort"));
    const int yearField = table.def().fieldIndex(QStringLiteral("StmJG"));
    const int dateField = table.def().fieldIndex(QStringLiteral("StmJGL"));
    {
        store::Transaction tx({&table});
        // Changes are collected during the walk and written afterwards, so no row is updated while
        // rows() is being iterated. Rows whose key is already right are left alone.
        std::vector<std::pair<store::RowId, store::Row>> changes;
        for (const auto& [id, row] : table.rows()) {
            const QString key = birthKey(row[yearField].toString(), row[dateField].toString(), longDates);
            if (row[sortField].toString() != key) {
                store::Row changed = row;
                changed[sortField] = key.isEmpty() ? QVariant() : QVariant(key);
                changes.emplace_back(id, std::move(changed));
            }
        }
        for (auto& [id, row] : changes)
            table.update(id, row);
        tx.commit();
    }
    const bool wasBirth = m_session.sortIndex == QStringLiteral("SORT");
    m_session.descending = wasBirth ? !m_session.descending : false;
    m_session.sortIndex = QStringLiteral("SORT");
    s.setIndexName(m_session.sortIndex);
}

} // namespace entry
