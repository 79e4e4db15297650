#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QGridLayout;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace workspace::ui {

// Small helpers for the pages' field rows: captions above their controls, widths in characters.

// A caption (with its & accelerator bound to the control) at (row, column) and the control below it.
QLabel* addCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control);
// Width of a control for about n characters of text.
void setWidthInChars(QWidget* control, int chars);
// A line edit named as its control, with a maximum length and a width to match.
QLineEdit* makeLineEdit(const QString& objectName, int maxLength, int widthChars = 0);
// An empty label in bold type (a heading, or a name shown beside its number), named as its control.
QLabel* makeBoldLabel(const QString& objectName);

// The list of a look-up window: one row per text, its tab-separated parts in the columns, the
// current row at start (scrolled to the top).
QTreeWidget* makeLookupList(const QString& objectName, const QStringList& heads, const QStringList& rows, int start);
// Puts new rows into a look-up list (the old ones go) and makes the start row current.
void fillLookupList(QTreeWidget* list, const QStringList& rows, int start);
// The buttons under a look-up list: one that makes a new row and "Schließen" (rejects). Neither
// is a default button, so Enter in the list chooses the row.
QDialogButtonBox* makeLookupButtons(const QString& addCaption, const QString& addName, QPushButton*& add);

// "short|long" as tool tip and status line text of a widget.
void setHint(QWidget* widget, const QString& hint);

// Tab (and Enter) order through the controls in the order given.
void chainTabOrder(std::initializer_list<QWidget*> controls);

} // namespace workspace::ui
