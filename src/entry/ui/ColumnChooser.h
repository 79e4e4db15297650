#pragma once

#include "entry/GridLayout.h"
#include "entry/ViewTableModel.h"

#include <QDialog>

class QListWidget;
class QTableView;

namespace entry::ui {

// "Spaltenanzeige ändern": a check list of a grid's columns by caption, in the order shown; the
// checked ones are shown.
class ColumnChooser : public QDialog {
    Q_OBJECT
public:
    // name is the dialog's own ("TDlgStaCol" for the master grid, "TDlgStaSeCol" for the entries grid).
    ColumnChooser(const QString& name, const std::vector<ViewTableModel::Column>& columns, const GridLayout& layout,
                  QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // The layout with the hidden marks as checked.
    GridLayout chosen() const;

private:
    GridLayout m_layout;
    QListWidget* m_list;
};

// The layout a grid shows now, and showing a layout in a grid.
GridLayout captureLayout(const QTableView* grid, const std::vector<ViewTableModel::Column>& columns);
void applyLayout(QTableView* grid, const std::vector<ViewTableModel::Column>& columns, const GridLayout& layout);

} // namespace entry::ui
