#pragma once

#include "ViewTableModel.h"

#include <QPointer>

namespace entry {

class SeglerTab;
struct PanelLayout;

// The entry grid of the Segler tab: the running number and the fields that the panel layout
// shows, in panel order (crew members 4 to 6 live in another table and stay in the panel). In
// the grid's edit mode a cell takes a value as the panel's control for that field would: the
// tab's checks and look-ups run when the cell is left.
class EntryGridModel : public ViewTableModel {
    Q_OBJECT
public:
    EntryGridModel(store::View& entries, SeglerTab& tab, QObject* parent = nullptr);

    // Rebuilds the columns for a panel layout.
    void layOut(const PanelLayout& layout);
    // The panel control of a column; empty for the running number.
    QString controlOf(int column) const;
    // The column of a field or panel control, -1 when it is not shown.
    int columnOf(const QString& fieldOrControl) const;
    // The current row is shown again: its input was typed into the panel (the view tells only of
    // its first change, when the edit begins).
    void currentRowTyped() { rowChanged(currentRow()); }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QPointer<SeglerTab> m_tab;
    QStringList m_controls;
};

} // namespace entry
