#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QGridLayout;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace entry::ui {

// Small helpers for the pages' field rows: captions above their controls, widths in characters.

// A caption (with its & accelerator bound to the control) at (row, column) and the control below it.
QLabel* addCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control);
// Width of a control for about n characters of text.
void setWidthInChars(QWidget* control, int chars);
// A line edit named as its control, with a maximum length and a width to match.
QLineEdit* makeLineEdit(const QString& objectName, int maxLength, int widthChars = 0);

// The list of a look-up window: one row per text, its tab-separated parts in the columns, the
// current row at start (scrolled to the top).
QTreeWidget* makeLookupList(const QString& objectName, const QStringList& heads, const QStringList& rows, int start);

// Tab (and Enter) order through the controls in the order given.
void chainTabOrder(std::initializer_list<QWidget*> controls);

} // namespace entry::ui
