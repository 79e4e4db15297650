#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace store {
class View;
}

namespace entry {

// A read-only grid over a view: one row per row of the view in view order, the row being edited
// shown with its pending values. Rebuilt whenever the view reports a change.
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
    // The grid row of the view's current row, -1 without one.
    int currentRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void refresh();

    store::View& m_view;
    std::vector<Column> m_columns;
    std::vector<int> m_fields;
    bool m_descending = false;
};

} // namespace entry
