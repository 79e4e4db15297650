/*
 * Sets up the table views and navigator rows of the tab pages. setUpRowGrid fixes a grid's
 * selection, look and column sizing, with fitColumnsToContents and measureRowsInView keeping that
 * sizing to a limited number of rows. The navigator helpers make the buttons and line them up on
 * the left of a row.
 */
#include "PageGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace workspace::ui {

void setUpRowGrid(QTableView* grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    // One text line plus 6 pixels: with a font 16 pixels high, rows are 22 pixels high.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    fitColumnsToContents(grid->horizontalHeader());
}

void measureRowsInView(QHeaderView* header)
{
    // A screen of rows and some around it.
    constexpr int kMeasuredRows = 50;
    header->setResizeContentsPrecision(kMeasuredRows);
}

void fitColumnsToContents(QHeaderView* header)
{
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    measureRowsInView(header);
}

QPushButton* makeNavButton(const QString& objectName, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setAutoDefault(true);
    return button;
}

void addNavRow(QVBoxLayout* layout, std::initializer_list<QPushButton*> buttons)
{
    auto* nav = new QHBoxLayout;
    for (QPushButton* b : buttons)
        nav->addWidget(b);
    // The stretch after the buttons keeps them packed on the left.
    nav->addStretch(1);
    layout->addLayout(nav);
}

} // namespace workspace::ui
