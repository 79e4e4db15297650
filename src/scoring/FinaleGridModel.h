#pragma once

#include "store/Table.h"

#include <QAbstractTableModel>
#include <vector>

namespace store {
class DataModule;
}

namespace scoring {

// The grid tvGridSeMei of the Finale tab: every entry of the regatta with its overall rank,
// qualification rank, group and classes. A click on a caption sorts by that column.
class FinaleGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Land, SegelNr, Name, Vorname, Club, Rang, Quali, Gruppe, P, S1, S2, S3, S4, S5, ColumnCount };

    explicit FinaleGridModel(store::DataModule& dm, QObject* parent = nullptr);

    // Reads the entries again, in the current order.
    void refresh();
    void clear();
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_order; }
    // The text of a cell.
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QVariant value(store::RowId id, int column) const;
    void order();

    store::DataModule& m_dm;
    std::vector<store::RowId> m_rows;
    int m_sortColumn = Rang;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace scoring
