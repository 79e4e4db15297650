#pragma once

#include "store/Table.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace store {
class DataModule;
}

namespace scoring {

// The grid `tvGridSeGr` of the Gruppen tab: every entry of the regatta with its group fields. The
// grid's order is the order the splitter works in; a click on a column caption sorts by that
// column (a second click turns the order round), equal values keep the order they had. Reloading
// keeps the order: a new split does not move the rows under the user's eyes.
class GroupGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Land, SegelNr, Name, Vorname, Club, Quali, Rang, Gruppe, PKl, SKl, ColumnCount };
    using Editable = std::function<bool(int column)>;
    using Editor = std::function<void(store::RowId row, int column, const QString& text)>;

    GroupGridModel(store::DataModule& dm, QObject* parent = nullptr);

    static QString caption(int column);
    static QString field(int column);

    // Takes the entries of `SeGr` again.
    void reload();
    void sortBy(int column);
    int sortColumn() const { return m_sortColumn; }
    const std::vector<store::RowId>& rows() const { return m_rows; }
    // The text of a cell as the grid shows it.
    QString text(int row, int column) const;

    void setEditable(Editable editable) { m_editable = std::move(editable); }
    void setEditor(Editor editor) { m_editor = std::move(editor); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void applyOrder();

    store::DataModule& m_dm;
    std::vector<store::RowId> m_rows;
    int m_sortColumn = -1;
    bool m_descending = false;
    Editable m_editable;
    Editor m_editor;
};

} // namespace scoring
