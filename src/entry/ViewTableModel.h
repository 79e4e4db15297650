#pragma once

#include "store/Table.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace store {
class View;
}

namespace entry {

// A read-only grid over a view: one row per row of the view in view order, the row being edited
// shown with its pending values. Optionally the row being inserted is shown as an extra last row.
// A change of the view is passed on as the smallest change that describes it (cell values, a
// reordering, the insert row coming or going), so that an open cell editor and the grid's current
// cell follow their row; anything else resets the model.
class ViewTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        std::function<QString(const QVariant&)> format; // optional
    };

    ViewTableModel(store::View& view, std::vector<Column> columns, QObject* parent = nullptr);

    void setColumns(std::vector<Column> columns);
    const std::vector<Column>& columns() const { return m_columns; }
    // Rows shown last to first (a descending sort).
    void setDescending(bool on);
    bool descending() const { return m_descending; }
    // Rows ordered by the text of this field, rows with equal texts in view order; empty: view order.
    void setSortField(const QString& field);
    // Shows the view's insert buffer as an extra last row while the view is inserting.
    void setShowsInsertRow(bool on);
    // The grid row of the view's current row (the insert row while inserting), -1 without one.
    int currentRow() const;
    bool isInsertRow(int row) const;
    // The view's row shown in a grid row, -1 for the insert row or outside; and back.
    store::RowId rowId(int row) const;
    int rowOf(store::RowId id) const;
    // True while a change of the view is being passed on to the grid. Signals that the grid gives
    // meanwhile (a current row or selection moving off a removed row) describe rows that are still
    // on their way and must not be taken as the user's choice.
    bool isRefreshing() const { return m_refreshing; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // After every change of the view has been passed on (also when only the current row moved).
    void refreshed();

protected:
    // Tells the grid that the cells of a row show new values.
    void rowChanged(int row);

private:
    void refresh();
    void passOn();
    std::vector<store::RowId> shownIds() const;

    store::View& m_view;
    std::vector<Column> m_columns;
    std::vector<int> m_fields;
    bool m_descending = false;
    int m_sortField = -1;
    bool m_showsInsertRow = false;
    std::vector<store::RowId> m_ids; // what the grid shows, in grid order
    bool m_refreshing = false;
    bool m_refreshAgain = false; // the view changed again while a change was passed on
};

} // namespace entry
