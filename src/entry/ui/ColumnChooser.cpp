/*
 * Handles the saved column layout of a grid. captureLayout reads the current order, widths and
 * hidden marks from a table header. applyLayout puts a saved layout back onto a header. The
 * ColumnChooser dialog lists a layout's columns as check items and returns a copy with only the
 * hidden marks changed. Columns are matched between the model and the layout by field name.
 */
#include "ColumnChooser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace entry::ui {

namespace {

// This is a linear search. It returns -1 when no column has the field, and the first match when
// several columns share it.
int fieldIndex(const std::vector<ViewTableModel::Column>& columns, const QString& field)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field)
            return static_cast<int>(i);
    return -1;
}

} // namespace

ColumnChooser::ColumnChooser(const QString& name, const std::vector<ViewTableModel::Column>& columns,
                             const GridLayout& layout, QWidget* parent)
    : QDialog(parent)
    , m_layout(layout)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Spaltenanzeige ändern"));
    auto* box = new QVBoxLayout(this);
    m_list = new QListWidget;
    // Items are added in layout order, one per layout column, so list row i stands for
    // layout.columns[i]. chosen() depends on this.
    for (const GridLayout::Column& c : m_layout.columns) {
        const int index = fieldIndex(columns, c.field);
        // A saved field that the model no longer has is listed under its raw field name.
        auto* item = new QListWidgetItem(index >= 0 ? columns[static_cast<size_t>(index)].caption : c.field);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(c.hidden ? Qt::Unchecked : Qt::Checked);
        m_list->addItem(item);
    }
    box->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
    resize(280, 420);
}

GridLayout ColumnChooser::chosen() const
{
    GridLayout layout = m_layout;
    for (int row = 0; row < m_list->count(); ++row)
        layout.columns[static_cast<size_t>(row)].hidden = m_list->item(row)->checkState() != Qt::Checked;
    return layout;
}

GridLayout captureLayout(const QTableView* grid, const std::vector<ViewTableModel::Column>& columns)
{
    GridLayout layout;
    const QHeaderView* header = grid->horizontalHeader();
    // The header is walked in visual order, so the captured layout keeps any columns the user has
    // reordered. Logical sections the model has no column for are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || static_cast<size_t>(logical) >= columns.size())
            continue;
        const int width = header->sectionSize(logical);
        // A width of 0, as a hidden section reports, is stored as 100.
        layout.columns.push_back(
            {columns[static_cast<size_t>(logical)].field, width > 0 ? width : 100, header->isSectionHidden(logical)});
    }
    return layout;
}

void applyLayout(QTableView* grid, const std::vector<ViewTableModel::Column>& columns, const GridLayout& layout)
{
    QHeaderView* header = grid->horizontalHeader();
    int visual = 0;
    // Each known column is moved to the next visual slot in layout order. Grid columns missing
    // from the layout are not moved, so they end up after these in their previous relative order.
    for (const GridLayout::Column& c : layout.columns) {
        const int logical = fieldIndex(columns, c.field);
        // Unknown fields, and fields beyond the header's section count, are skipped without using
        // up a visual slot.
        if (logical < 0 || logical >= header->count())
            continue;
        header->moveSection(header->visualIndex(logical), visual++);
        // A hidden section reports no size: show it first so that its width is kept.
        header->setSectionHidden(logical, false);
        header->resizeSection(logical, c.width);
        header->setSectionHidden(logical, c.hidden);
    }
}

} // namespace entry::ui
