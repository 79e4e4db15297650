/*
 * Table model over the entries of the SeGr view; each cell shows a field of the entry's row in the
 * Segler table. reload rebuilds the row-id list and keeps the earlier order of the rows still
 * present. sortBy flips or sets the sort column and stable-sorts that list; reload does not
 * reapply the sort. Cells are read by field name through kColumns. Editing goes through the
 * m_editable and m_editor callbacks, only when they are set.
 */
#include "scoring/groups/GroupGridModel.h"

#include "store/DataModule.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace scoring {

namespace {

struct ColumnDef {
    const char* caption;
    const char* field;
    bool numeric;
};

// The array index is the column number. Numeric columns compare as integers, are right-aligned,
// and show a rank of 0 as empty.
const std::array<ColumnDef, GroupGridModel::ColumnCount> kColumns{{
    {"Land", "Nat", false},
    {"Segel-Nr", "SNr", false},
    {"St\u00b4mann-Name", "StmName", false},
    {"Vorname", "StmVName", false},
    {"Club", "StmClub", false},
    {"Quali", "QualRg", true},
    {"Rang", "GesamtRg", true},
    {"Gruppe", "Gruppe", false},
    {"P-Kl", "PKl", true},
    {"S-Kl", "SK1", true},
}};

bool validColumn(int column)
{
    return column >= 0 && column < GroupGridModel::ColumnCount;
}

} // namespace

GroupGridModel::GroupGridModel(store::DataModule& dm, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
{}

QString GroupGridModel::caption(int column)
{
    // UTF-8 because one caption holds a non-ASCII accent; field names are plain ASCII and read as
    // Latin-1.
    return validColumn(column) ? QString::fromUtf8(kColumns[static_cast<size_t>(column)].caption) : QString();
}

QString GroupGridModel::field(int column)
{
    return validColumn(column) ? QString::fromLatin1(kColumns[static_cast<size_t>(column)].field) : QString();
}

void GroupGridModel::reload()
{
    beginResetModel();
    // Every entry; those shown before keep their place, new ones follow in key order.
    std::vector<store::RowId> previous = std::move(m_rows);
    // The moved-from vector is cleared explicitly, because its state after std::move is not
    // guaranteed to be empty.
    m_rows.clear();
    store::View& view = m_dm.SeGr();
    // An inactive view leaves the model with no rows.
    if (view.isActive()) {
        const std::vector<store::RowId>& all = view.rowIds();
        const std::unordered_set<store::RowId> present(all.begin(), all.end());
        std::unordered_set<store::RowId> shown;
        // Rows shown before that the view still holds keep their order, and the shown set drops
        // any duplicate id. The second loop then appends the view's remaining rows in the view's
        // order.
        for (const store::RowId id : previous)
            if (present.count(id) && shown.insert(id).second)
                m_rows.push_back(id);
        for (const store::RowId id : all)
            if (shown.insert(id).second)
                m_rows.push_back(id);
    }
    endResetModel();
}

void GroupGridModel::sortBy(int column)
{
    if (!validColumn(column))
        return;
    // Sorting the same column again flips the direction; a different column always starts
    // ascending.
    m_descending = column == m_sortColumn && !m_descending;
    m_sortColumn = column;
    beginResetModel();
    applyOrder();
    endResetModel();
}

void GroupGridModel::applyOrder()
{
    if (!validColumn(m_sortColumn))
        return;
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const auto f = static_cast<size_t>(segler.def().fieldIndex(field(m_sortColumn)));
    const bool numeric = kColumns[static_cast<size_t>(m_sortColumn)].numeric;
    const auto valueOf = [&](store::RowId id) {
        const store::Row* row = segler.row(id);
        return row ? (*row)[f].toString().trimmed() : QString();
    };
    // Empty cells go last in either direction.
    const auto less = [&](store::RowId a, store::RowId b) {
        const QString x = valueOf(a);
        const QString y = valueOf(b);
        // An empty value sorts after a non-empty one, and two empty values are equal. The
        // descending flip below never reaches these cases, so empty cells stay last in both
        // directions.
        if (x.isEmpty() || y.isEmpty())
            return !x.isEmpty() && y.isEmpty();
        int order = 0;
        if (numeric) {
            // toInt gives 0 for text that is not a number, so such cells sort like 0.
            const int i = x.toInt();
            const int j = y.toInt();
            order = i < j ? -1 : i > j ? 1 : 0;
        } else {
            order = x.compare(y, Qt::CaseInsensitive);
        }
        return m_descending ? order > 0 : order < 0;
    };
    // The stable sort keeps the earlier order among equal values, so a previous sort acts as the
    // secondary key.
    std::stable_sort(m_rows.begin(), m_rows.end(), less);
}

QString GroupGridModel::text(int row, int column) const
{
    // The row is checked against m_rows, because views may ask beyond the current row count.
    if (row < 0 || row >= rowCount() || !validColumn(column))
        return {};
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::Row* r = segler.row(m_rows[static_cast<size_t>(row)]);
    if (!r)
        return {};
    const QVariant v = (*r)[static_cast<size_t>(segler.def().fieldIndex(field(column)))];
    // A rank of 0 is no rank.
    if (kColumns[static_cast<size_t>(column)].numeric && v.toString().trimmed() == QStringLiteral("0"))
        return {};
    return v.toString();
}

int GroupGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int GroupGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GroupGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && kColumns[static_cast<size_t>(index.column())].numeric)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant GroupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return caption(section);
    return {};
}

Qt::ItemFlags GroupGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when the m_editable callback exists and accepts the column.
    if (index.isValid() && m_editable && m_editable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool GroupGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_editor || index.row() >= rowCount())
        return false;
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    const store::RowId id = m_rows[static_cast<size_t>(index.row())];
    // The new value goes to the editor callback by row id, not to the model. The row is reported
    // changed across all its columns, and it is not moved.
    m_editor(id, index.column(), value.toString());
    // The row stays where it is until the user sorts again.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}

} // namespace scoring
