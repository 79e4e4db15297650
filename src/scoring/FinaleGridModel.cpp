/*
 * Presents the Segler table as a sortable Qt table model. It holds only a list of row ids in
 * display order and reads each cell from the table on demand, finding the field by the column's
 * name. refresh reads the ids again and reorders them by the current sort column and direction,
 * while sort changes those two and reorders the same ids. Cells are trimmed text, and a zero rank
 * or qualification rank shows as empty. Numeric columns align right and sort as integers with
 * zeros kept last.
 */
#include "scoring/FinaleGridModel.h"

#include "store/DataModule.h"

#include <algorithm>

namespace scoring {

namespace {

// Field names, one for each Column value in enum order. value() looks each one up by name on every
// read, so any change to the enum order must be made here and in kCaptions too.
const char* const kFields[FinaleGridModel::ColumnCount] = {"Nat",      "SNr",    "StmName", "StmVName", "StmClub",
                                                           "GesamtRg", "QualRg", "Gruppe",  "PKl",      "SK1",
                                                           "SK2",      "SK3",    "SK4",     "SK5"};
const char* const kCaptions[FinaleGridModel::ColumnCount] = {
    "Land", "Segel-Nr", "St\u00b4mann-Name", "Vorname", "Club", "Rang", "Quali", "Gruppe", "P", "S1", "S2", "S3",
    "S4",   "S5"};

// Columns from Rang onward, except Gruppe, hold numbers: they sort as integers and align right.
// For example, P and S1 are numeric, while Club and Gruppe are text.
bool numeric(int column)
{
    return column >= FinaleGridModel::Rang && column != FinaleGridModel::Gruppe;
}

} // namespace

FinaleGridModel::FinaleGridModel(store::DataModule& dm, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
{}

void FinaleGridModel::refresh()
{
    beginResetModel();
    m_rows.clear();
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    // A table that isn't open leaves the grid empty. The ids from segler.order are then rearranged
    // by order(), whose stable sort keeps that order only among ties.
    if (segler.isOpen())
        m_rows = segler.order(QString());
    order();
    endResetModel();
}

void FinaleGridModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// An id no longer in the table gives an empty QVariant, which shows and sorts as empty.
QVariant FinaleGridModel::value(store::RowId id, int column) const
{
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::Row* row = segler.row(id);
    if (!row)
        return {};
    return row->at(static_cast<size_t>(segler.def().fieldIndex(QString::fromLatin1(kFields[column]))));
}

QString FinaleGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 || column >= ColumnCount)
        return QString();
    const QVariant v = value(m_rows[static_cast<size_t>(row)], column);
    // A rank of 0 is no rank.
    if ((column == Rang || column == Quali) && v.toInt() == 0)
        return QString();
    return v.toString().trimmed();
}

void FinaleGridModel::order()
{
    const int column = m_sortColumn;
    // Keys are computed once for each row before sorting. Numeric columns parse the trimmed text
    // to an int, and text that doesn't parse gives 0, so it sorts with the empties.
    const auto key = [this, column](store::RowId id) {
        const QVariant v = value(id, column);
        return numeric(column) ? QVariant(v.toString().trimmed().toInt()) : QVariant(v.toString().trimmed());
    };
    std::vector<std::pair<QVariant, store::RowId>> keyed;
    keyed.reserve(m_rows.size());
    for (const store::RowId id : m_rows)
        keyed.emplace_back(key(id), id);
    const bool descending = m_order == Qt::DescendingOrder;
    // Empty numbers (no rank, no class) stay at the end in either direction.
    std::stable_sort(keyed.begin(), keyed.end(), [column, descending](const auto& a, const auto& b) {
        if (numeric(column)) {
            const int x = a.first.toInt();
            const int y = b.first.toInt();
            // When exactly one of the two is zero, the non-zero one comes first. Ranks 3, 0, 1
            // sort descending to 3, 1, 0 and ascending to 1, 3, 0.
            if ((x == 0) != (y == 0))
                return y == 0;
            return descending ? x > y : x < y;
        }
        // Text compares case-insensitively, so "abc" and "ABC" tie and keep their earlier relative
        // order.
        const int c = QString::compare(a.first.toString(), b.first.toString(), Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    });
    // Writes the ids back in place; keyed always has the same size as m_rows.
    for (size_t i = 0; i < keyed.size(); ++i)
        m_rows[i] = keyed[i].second;
}

void FinaleGridModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column is ignored, with no reset and no change to the stored sort state.
    if (column < 0 || column >= ColumnCount)
        return;
    // The reorder runs inside a model reset, so attached views drop their old rows and indexes.
    beginResetModel();
    m_sortColumn = column;
    m_order = order;
    this->order();
    endResetModel();
}

int FinaleGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FinaleGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FinaleGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    // Only numeric columns get an alignment; any other role gives an empty QVariant.
    if (role == Qt::TextAlignmentRole && numeric(index.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FinaleGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kCaptions[section]);
}

} // namespace scoring
