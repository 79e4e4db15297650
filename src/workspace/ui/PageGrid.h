#pragma once

#include <QString>
#include <initializer_list>

class QHeaderView;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace workspace::ui {

// The parts the tab pages share around their grid: the grid itself and the navigator under it.

// A grid the user chooses whole rows in, one at a time, without editing in place: alternating row
// colours, no row numbers, rows one line of text high and columns as wide as their contents.
void setUpRowGrid(QTableView* grid);
// Fitting a column to its contents (resizeColumnsToContents and columns sized to their contents)
// measures the rows in view and some around them rather than the first thousand rows: a grid of
// all entries is measured again after every change of its rows, and measuring a thousand rows of
// text each time would freeze the window.
void measureRowsInView(QHeaderView* header);
// Columns as wide as their contents.
void fitColumnsToContents(QHeaderView* header);
// A navigator button; Enter on it while it has the focus presses it.
QPushButton* makeNavButton(const QString& objectName, const QString& text, const QString& hint);
// The navigator buttons side by side on the left, as the next row of the page.
void addNavRow(QVBoxLayout* layout, std::initializer_list<QPushButton*> buttons);

} // namespace workspace::ui
