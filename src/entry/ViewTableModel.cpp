#include "ViewTableModel.h"

#include "store/View.h"

namespace entry {

ViewTableModel::ViewTableModel(store::View& view, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_view(view)
{
    setColumns(std::move(columns));
    connect(&m_view, &store::View::changed, this, &ViewTableModel::refresh);
}

void ViewTableModel::setColumns(std::vector<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_fields.clear();
    for (const Column& c : m_columns)
        m_fields.push_back(m_view.def().fieldIndex(c.field));
    endResetModel();
}

void ViewTableModel::setDescending(bool on)
{
    beginResetModel();
    m_descending = on;
    endResetModel();
}

void ViewTableModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int ViewTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_view.isActive() ? 0 : static_cast<int>(m_view.rowIds().size());
}

int ViewTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

int ViewTableModel::currentRow() const
{
    const int pos = m_view.position();
    if (pos < 0)
        return -1;
    return m_descending ? rowCount() - 1 - pos : pos;
}

QVariant ViewTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int rows = rowCount();
    if (index.row() >= rows || index.column() >= static_cast<int>(m_columns.size()))
        return {};
    const int position = m_descending ? rows - 1 - index.row() : index.row();
    const store::RowId id = m_view.rowIds()[static_cast<size_t>(position)];
    const store::Row* row =
        m_view.isEditing() && id == m_view.currentId() ? &m_view.currentRow() : m_view.table().row(id);
    const int field = m_fields[static_cast<size_t>(index.column())];
    if (!row || field < 0 || field >= static_cast<int>(row->size()))
        return {};
    const QVariant& value = row->at(static_cast<size_t>(field));
    const Column& column = m_columns[static_cast<size_t>(index.column())];
    if (column.format)
        return column.format(value);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("x") : QString();
    return value.toString();
}

QVariant ViewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(m_columns.size()))
        return {};
    return m_columns[static_cast<size_t>(section)].caption;
}

} // namespace entry
