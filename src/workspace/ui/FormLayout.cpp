/*
 * Builds the pieces the pages' forms are made of: captioned controls on a grid, line edits sized
 * in characters, bold labels, and look-up lists with their buttons and hint texts. The helpers
 * only create and set up widgets; each caller places them in its own layouts.
 */
#include "FormLayout.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace workspace::ui {

// The caption takes row and the control row + 1, so each captioned field uses two grid rows. The
// label is named "Lbl" before the control's name ("LblEdtName" for "EdtName"), so the control must
// be named before this call.
QLabel* addCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control)
{
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("Lbl") + control->objectName());
    label->setBuddy(control);
    grid->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(control, row + 1, column);
    return label;
}

void setWidthInChars(QWidget* control, int chars)
{
    // With a '0' 7 pixels wide, 10 characters give 7 × 10 + 14 = 84 pixels.
    const QFontMetrics fm(control->font());
    // Digits and capitals are wider than the average character; leave room for the frame.
    control->setFixedWidth(fm.horizontalAdvance(QLatin1Char('0')) * chars + 14);
}

QLineEdit* makeLineEdit(const QString& objectName, int maxLength, int widthChars)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    // A length or width of zero or less leaves Qt's default in place.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (widthChars > 0)
        setWidthInChars(edit, widthChars);
    return edit;
}

QLabel* makeBoldLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void chainTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    // Links each control to the next: {a, b, c} gives a→b and b→c; fewer than two controls set
    // nothing.
    for (QWidget* w : controls) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QTreeWidget* makeLookupList(const QString& objectName, const QStringList& heads, const QStringList& rows, int start)
{
    auto* list = new QTreeWidget;
    list->setObjectName(objectName);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setHeaderLabels(heads);
    fillLookupList(list, rows, start);
    // Column widths are fitted after the rows are in, so they match the rows' texts.
    for (int c = 0; c < heads.size(); ++c)
        list->resizeColumnToContents(c);
    return list;
}

void fillLookupList(QTreeWidget* list, const QStringList& rows, int start)
{
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    // "3\tLaser" becomes a row with "3" and "Laser" in its first two columns.
    for (const QString& row : rows)
        items << new QTreeWidgetItem(row.split(QLatin1Char('\t')));
    list->addTopLevelItems(items);
    // A start outside the rows gives no item, and then no row is current.
    if (QTreeWidgetItem* current = list->topLevelItem(start)) {
        list->setCurrentItem(current);
        list->scrollToItem(current, QAbstractItemView::PositionAtTop);
    }
}

QDialogButtonBox* makeLookupButtons(const QString& addCaption, const QString& addName, QPushButton*& add)
{
    auto* buttons = new QDialogButtonBox;
    add = buttons->addButton(addCaption, QDialogButtonBox::ActionRole);
    add->setObjectName(addName);
    auto* close = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("BtnSchliessen"));
    for (QPushButton* b : {add, close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    return buttons;
}

void setHint(QWidget* widget, const QString& hint)
{
    // Only the first bar splits: "Öffnen|Öffnet eine Gruppe" gives the tool tip "Öffnen" and the
    // status text "Öffnet eine Gruppe"; without a bar both get the whole text.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace workspace::ui
