/*
 * Lays out the group scoring page: an editable table over the presenter's GroupGridModel beside a
 * column of six buttons. Header clicks and button clicks go to the GruppenTab presenter, and
 * sorting is left to the presenter through tvGridSeGrHeaderClick. The presenter's changed signal
 * drives refresh, which hides the columns the presenter marks invisible, resizes the columns and
 * enables each button as the presenter decides. A closeEditor handler moves the current cell down
 * a row after Enter, so a column can be filled in row by row.
 */
#include "GruppenPage.h"

#include "scoring/groups/GruppenTab.h"
#include "workspace/ui/FormLayout.h"
#include "workspace/ui/PageGrid.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace scoring::ui {

using scoring::GroupGridModel;
using scoring::GruppenTab;

GruppenPage::GruppenPage(GruppenTab& presenter, QWidget* parent)
    : QWidget(parent)
    , m_p(presenter)
{
    setObjectName(QStringLiteral("GruppenPage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_grid = new QTableView(this);
    workspace::ui::measureRowsInView(m_grid->horizontalHeader());
    m_grid->setObjectName(QStringLiteral("tvGridSeGr"));
    m_grid->setModel(&m_p.grid());
    m_grid->setAlternatingRowColors(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key typed in a cell starts editing it, as do a double-click and the edit key.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // The last column is not stretched, so each column keeps the width of its contents.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    workspace::ui::setHint(m_grid, QStringLiteral("Klick auf eine Spaltenüberschrift sortiert nach dieser Spalte."));
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_p.tvGridSeGrHeaderClick(column); });
    layout->addWidget(m_grid, 1);
    // Enter in a cell being typed in stores it and goes on to the same column of the next row, so
    // that the qualification ranks of a whole fleet are typed one after the other. The view has
    // stored the cell and closed its editor when this runs (it connected first).
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // The current index is still the cell that was just edited.
                const QModelIndex edited = m_grid->currentIndex();
                // Only a submitted edit moves on, and never past the last row: with 10 rows, Enter
                // in row 9 stays there. An edit cancelled with Escape does not move.
                if (hint == QAbstractItemDelegate::SubmitModelCache && edited.isValid() &&
                    edited.row() + 1 < m_grid->model()->rowCount())
                    m_grid->setCurrentIndex(edited.siblingAtRow(edited.row() + 1));
            });

    m_side = new QGroupBox(QStringLiteral(" Gruppenwertung "), this);
    auto* side = new QVBoxLayout(m_side);
    m_BtnAnfang = addButton("BtnAnfang", QStringLiteral("Gruppenbildung vor dem ersten Start"),
                            QStringLiteral("Startgruppen vor der ersten Wettfahrt bilden."));
    m_BtnGrNeu = addButton("BtnGrNeu", QStringLiteral("Neue Gruppen nach gesegelten Wettfahrten"),
                           QStringLiteral("Startgruppen nach dem Gesamtrang neu bilden."));
    m_BtnFinal = addButton("BtnFinal", QStringLiteral("Gruppenbildung für Final-Wettfahrten"),
                           QStringLiteral("Gold- und Silbergruppe für die Finalläufe bilden."));
    m_BtnManualDone = addButton("BtnManualDone", QStringLiteral("Ende der Manuellen Gruppenbildung."),
                                QStringLiteral("Die manuelle Zuordnung der Boote abschließen."));
    m_BtnRandomizeQuali = addButton("BtnRandomizeQuali", QStringLiteral("Quali-Spalte mit Zufallszahlen füllen "),
                                    QStringLiteral("Qualifikations-Ränge auslosen."));
    m_BtnReset = addButton("BtnReset", QStringLiteral("Grundstellung:  Gruppen löschen"),
                           QStringLiteral("Gruppeneinteilung vor dem ersten Start löschen."));
    // The three group-forming buttons come first; spacing sets apart the manual-done button, then
    // the quali and reset buttons.
    for (QPushButton* b : {m_BtnAnfang, m_BtnGrNeu, m_BtnFinal})
        side->addWidget(b);
    side->addSpacing(16);
    side->addWidget(m_BtnManualDone);
    side->addSpacing(16);
    side->addWidget(m_BtnRandomizeQuali);
    side->addWidget(m_BtnReset);
    side->addStretch(1);
    layout->addWidget(m_side);

    connect(m_BtnAnfang, &QPushButton::clicked, this, [this] { m_p.BtnAnfangClick(); });
    connect(m_BtnGrNeu, &QPushButton::clicked, this, [this] { m_p.BtnGrNeuClick(); });
    connect(m_BtnFinal, &QPushButton::clicked, this, [this] { m_p.BtnFinalClick(); });
    connect(m_BtnManualDone, &QPushButton::clicked, this, [this] { m_p.BtnManualDoneClick(); });
    connect(m_BtnRandomizeQuali, &QPushButton::clicked, this, [this] { m_p.BtnRandomizeQualiClick(); });
    connect(m_BtnReset, &QPushButton::clicked, this, [this] { m_p.BtnResetClick(); });
    connect(&m_p, &GruppenTab::changed, this, &GruppenPage::refresh);
    // Every model reset resizes the columns to their new contents.
    connect(&m_p.grid(), &QAbstractItemModel::modelReset, this, [this] { m_grid->resizeColumnsToContents(); });
    refresh();
}

// With autoDefault, Enter presses the button that has the focus.
QPushButton* GruppenPage::addButton(const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(true);
    workspace::ui::setHint(button, hint);
    return button;
}

// Looks a button up by object name among the page's descendants, such as a name given to
// addButton. An unknown name gives nullptr.
QPushButton* GruppenPage::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void GruppenPage::refresh()
{
    // Every model column up to ColumnCount is shown or hidden on each refresh, as columnVisible
    // decides.
    for (int c = 0; c < GroupGridModel::ColumnCount; ++c)
        m_grid->setColumnHidden(c, !m_p.columnVisible(c));
    // Widths are recomputed on each refresh as well as on each model reset.
    m_grid->resizeColumnsToContents();
    m_BtnAnfang->setEnabled(m_p.anfangEnabled());
    m_BtnGrNeu->setEnabled(m_p.grNeuEnabled());
    m_BtnFinal->setEnabled(m_p.finalEnabled());
    m_BtnManualDone->setEnabled(m_p.manualDoneEnabled());
    m_BtnRandomizeQuali->setEnabled(m_p.randomizeQualiEnabled());
    m_BtnReset->setEnabled(m_p.resetEnabled());
}

} // namespace scoring::ui
