/*
 * Presents a store::View as a Qt table model. shownIds builds the grid's list of row ids from the
 * view: optionally sorted by one field's text, optionally reversed, and with a marker id appended
 * for the insert buffer. m_ids holds the list the grid currently shows. refresh, connected to the
 * view's changed signal, compares the two lists in passOn and emits an insertion, a removal, a
 * layout change or a reset. data reads stored rows straight from the table, and the row being
 * edited or inserted from the view's current row. The setters reset the model because they replace
 * the whole order.
 */
#include "ViewTableModel.h"

#include "store/View.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace entry {

namespace {

// The id that stands for the row being inserted.
constexpr store::RowId kInsertRow = std::numeric_limits<store::RowId>::min();

// The position of the one element that the longer list has in addition to the shorter, -1 when
// the lists differ otherwise.
int extraAt(const std::vector<store::RowId>& longer, const std::vector<store::RowId>& shorter)
{
    // Example: with shorter {1,2,3} and longer {1,9,2,3}, mismatch stops at index 1. The rest
    // {2,3} equals longer from index 2, so 1 is returned.
    if (longer.size() != shorter.size() + 1)
        return -1;
    const auto diff = std::mismatch(shorter.begin(), shorter.end(), longer.begin());
    const auto at = diff.second - longer.begin();
    // When the extra element is the last one, mismatch reaches shorter.end() and at is the last
    // index of longer.
    return std::equal(diff.first, shorter.end(), diff.second + 1) ? static_cast<int>(at) : -1;
}

} // namespace

ViewTableModel::ViewTableModel(store::View& view, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_view(view)
{
    setColumns(std::move(columns));
    // Every change of the view, whatever its kind, goes through refresh.
    connect(&m_view, &store::View::changed, this, &ViewTableModel::refresh);
}

void ViewTableModel::setColumns(std::vector<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_fields.clear();
    for (const Column& c : m_columns)
        m_fields.push_back(m_view.def().fieldIndex(c.field));
    m_ids = shownIds();
    endResetModel();
}

void ViewTableModel::setDescending(bool on)
{
    beginResetModel();
    m_descending = on;
    m_ids = shownIds();
    endResetModel();
}

void ViewTableModel::setSortField(const QString& field)
{
    // An empty name means view order (-1). The same index as before returns without a reset.
    const int index = field.isEmpty() ? -1 : m_view.def().fieldIndex(field);
    if (index == m_sortField)
        return;
    beginResetModel();
    m_sortField = index;
    m_ids = shownIds();
    endResetModel();
}

void ViewTableModel::setShowsInsertRow(bool on)
{
    beginResetModel();
    m_showsInsertRow = on;
    m_ids = shownIds();
    endResetModel();
}

std::vector<store::RowId> ViewTableModel::shownIds() const
{
    // An inactive view gives an empty grid.
    if (!m_view.isActive())
        return {};
    std::vector<store::RowId> ids = m_view.rowIds();
    if (m_sortField >= 0) {
        // Each text read once, in place (without making the rows).
        const store::Table& table = m_view.table();
        std::vector<std::pair<QString, store::RowId>> keyed;
        keyed.reserve(ids.size());
        for (const store::RowId id : ids)
            keyed.emplace_back(table.value(id, m_sortField).toString(), id);
        // Stable, so rows with equal texts keep their view order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            ids[i] = keyed[i].second;
    }
    // The reversal runs after sorting, so rows with equal texts also come out in reverse view
    // order.
    if (m_descending)
        std::reverse(ids.begin(), ids.end());
    // The marker goes on last, even when descending, and only while the view is inserting.
    if (m_showsInsertRow && m_view.state() == store::View::State::Insert)
        ids.push_back(kInsertRow);
    return ids;
}

void ViewTableModel::refresh()
{
    // A slot of the grid may move the view while rows are announced; that change is passed on
    // once the announced one is complete, never in the middle of it.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    // An exception clears the flag, so that later changes are not swallowed, and leaves without
    // emitting refreshed.
    try {
        // Repeats until a pass completes without the view changing again during it.
        do {
            m_refreshAgain = false;
            passOn();
        } while (m_refreshAgain);
    } catch (...) {
        m_refreshing = false;
        throw;
    }
    m_refreshing = false;
    emit refreshed();
}

void ViewTableModel::passOn()
{
    std::vector<store::RowId> ids = shownIds();
    // The whole grid is marked changed, because the view's signal does not say which cells
    // changed.
    const auto allChanged = [this] {
        if (!m_ids.empty() && !m_columns.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    };
    // Same ids in the same order: only values can differ.
    if (ids == m_ids) {
        allChanged();
    } else if (const int added = extraAt(ids, m_ids); added >= 0) {
        beginInsertRows({}, added, added);
        m_ids = std::move(ids);
        endInsertRows();
        allChanged();
    } else if (const int removed = extraAt(m_ids, ids); removed >= 0) {
        beginRemoveRows({}, removed, removed);
        m_ids = std::move(ids);
        endRemoveRows();
        allChanged();
    } else {
        // A reordering; a stored insert row is the one row that is new in the view.
        std::vector<store::RowId> old = m_ids;
        QHash<store::RowId, int> newRow;
        for (int i = 0; i < static_cast<int>(ids.size()); ++i)
            newRow.insert(ids[static_cast<size_t>(i)], i);
        // When an insert is posted, the old list ends with the marker and the new one has the same
        // size and exactly one id the old lacked. That id takes the marker's place, so the change
        // is a permutation and the open editor follows the newly stored row.
        if (!old.empty() && old.back() == kInsertRow && ids.size() == old.size()) {
            QHash<store::RowId, int> unseen = newRow;
            for (const store::RowId id : old)
                unseen.remove(id);
            if (unseen.size() == 1)
                old.back() = unseen.begin().key();
        }
        // Same size and every old id present; anything else resets the model.
        bool permutation = ids.size() == old.size();
        for (size_t i = 0; permutation && i < old.size(); ++i)
            permutation = newRow.contains(old[i]);
        if (!permutation) {
            beginResetModel();
            m_ids = std::move(ids);
            endResetModel();
        } else {
            emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            // Each persistent index is moved from its old row's id to that id's new row, in the
            // same column.
            const QModelIndexList from = persistentIndexList();
            QModelIndexList to;
            for (const QModelIndex& i : from)
                to << index(newRow.value(old[static_cast<size_t>(i.row())]), i.column());
            m_ids = std::move(ids);
            changePersistentIndexList(from, to);
            emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
            allChanged();
        }
    }
}

void ViewTableModel::rowChanged(int row)
{
    // Rows outside the grid, or a grid without columns, are ignored.
    if (row >= 0 && row < rowCount() && !m_columns.empty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int ViewTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_ids.size());
}

int ViewTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

bool ViewTableModel::isInsertRow(int row) const
{
    return row >= 0 && row < rowCount() && m_ids[static_cast<size_t>(row)] == kInsertRow;
}

store::RowId ViewTableModel::rowId(int row) const
{
    // The insert row and rows outside the grid both give -1.
    return row >= 0 && row < rowCount() && !isInsertRow(row) ? m_ids[static_cast<size_t>(row)] : -1;
}

int ViewTableModel::rowOf(store::RowId id) const
{
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : static_cast<int>(it - m_ids.begin());
}

int ViewTableModel::currentRow() const
{
    // While inserting, the marker row is current, provided the marker is already shown.
    if (!m_ids.empty() && m_ids.back() == kInsertRow && m_view.state() == store::View::State::Insert)
        return rowCount() - 1;
    const int pos = m_view.position();
    if (pos < 0)
        return -1;
    const int stored = static_cast<int>(m_view.rowIds().size());
    // Without a sort field the row follows from the position: with 5 stored rows and position 1,
    // descending gives row 3. The guess is checked against the current id. Sorted grids, or a
    // failed guess, fall back to a linear search.
    const int row = m_sortField >= 0 ? -1 : m_descending ? stored - 1 - pos : pos;
    if (row >= 0 && row < rowCount() && m_ids[static_cast<size_t>(row)] == m_view.currentId())
        return row;
    return rowOf(m_view.currentId());
}

QVariant ViewTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.row() >= rowCount() || index.column() >= static_cast<int>(m_columns.size()))
        return {};
    const store::RowId id = m_ids[static_cast<size_t>(index.row())];
    const int field = m_fields[static_cast<size_t>(index.column())];
    QVariant value;
    // The marker row, and the stored row under edit, show the view's pending values.
    if (id == kInsertRow || (m_view.state() == store::View::State::Edit && id == m_view.currentId())) {
        // The row being edited or inserted shows its pending values.
        const store::Row* row = nullptr;
        // A marker that is still shown after the view left Insert has no buffer and shows nothing
        // until the next refresh.
        if (id != kInsertRow || m_view.state() == store::View::State::Insert)
            row = &m_view.currentRow();
        if (!row || field < 0 || field >= static_cast<int>(row->size()))
            return {};
        value = row->at(static_cast<size_t>(field));
    } else {
        // A stored row is read in place: a grid of all entries does not make a row of each.
        const store::Table& table = m_view.table();
        // A row or field the table no longer has shows nothing.
        if (!table.contains(id) || field < 0 || field >= table.def().fieldCount())
            return {};
        value = table.value(id, field);
    }
    const Column& column = m_columns[static_cast<size_t>(index.column())];
    // The formatter gets the raw value. Without one, booleans show "x" or nothing, and all other
    // values show as their string.
    if (column.format)
        return column.format(value);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("x") : QString();
    return value.toString();
}

QVariant ViewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers have text; row headers stay empty.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(m_columns.size()))
        return {};
    return m_columns[static_cast<size_t>(section)].caption;
}

} // namespace entry
