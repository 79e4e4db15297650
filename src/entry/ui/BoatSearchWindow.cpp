/*
 * Lets the user pick a boat type for the current entry from the rows that BoatSearch supplies.
 * Choosing a row, creating a new type, and the two check boxes all act on the shared BoatSearch.
 * The two check-box flags are stored in BoatSearch, and changing "only active" refills the list.
 * Every way the window closes goes through done(), which closes the search when no choice was
 * made.
 */
#include "BoatSearchWindow.h"

#include "NewBoatWindow.h"
#include "entry/BoatSearch.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::EnterMovesOn;
using workspace::ui::fillLookupList;
using workspace::ui::makeLookupButtons;
using workspace::ui::makeLookupList;

namespace {
const QStringList kHeads = {QStringLiteral("Boots-Typ"),  QStringLiteral("Yardstick"), QStringLiteral("A/B"),
                            QStringLiteral("Definition"), QStringLiteral("Kategorie"), QStringLiteral("Bemerkung")};
}

BoatSearchWindow::BoatSearchWindow(BoatSearch& search, QWidget* parent)
    : QDialog(parent)
    , m_search(search)
{
    setObjectName(QStringLiteral("TDlgBoSuche"));
    setWindowTitle(BoatSearch::caption());
    auto* layout = new QVBoxLayout(this);
    // The list is built from the search's rows, and the search's start row is passed in to set the
    // row the list starts on.
    m_list = makeLookupList(QStringLiteral("LBoxBoote"), kHeads, search.rows(), search.startRow());
    layout->addWidget(m_list);
    m_autoActivate = new QCheckBox(QStringLiteral("Gewählte Boote automatisch aktivieren (x)?"));
    m_autoActivate->setObjectName(QStringLiteral("ChBAutoAktiv"));
    m_autoActivate->setChecked(search.autoActivate());
    m_onlyActive = new QCheckBox(QStringLiteral("Nur aktivierte (x) Boote zeigen?"));
    m_onlyActive->setObjectName(QStringLiteral("ChBNurAktive"));
    m_onlyActive->setChecked(search.onlyActive());
    layout->addWidget(m_autoActivate);
    layout->addWidget(m_onlyActive);
    QPushButton* add = nullptr;
    auto* buttons = makeLookupButtons(QStringLiteral("Neuer Bootstyp"), QStringLiteral("BtnNeuerBootstyp"), add);
    layout->addWidget(buttons);
    resize(700, 460);

    // Activating a row, by Enter or by a double click, passes its top-level index to the search as
    // the choice and then accepts the window.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        m_search.choose(m_list->indexOfTopLevelItem(item));
        accept();
    });
    connect(m_autoActivate, &QCheckBox::toggled, this, [this](bool on) { m_search.setAutoActivate(on); });
    // Switching "only active" changes which rows the search returns, so the list is rebuilt from
    // rows() and startRow() again.
    connect(m_onlyActive, &QCheckBox::toggled, this, [this](bool on) {
        m_search.setOnlyActive(on);
        fill();
    });
    connect(add, &QPushButton::clicked, this, &BoatSearchWindow::newBoat);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    EnterMovesOn::install(this);
    m_list->setFocus();
}

void BoatSearchWindow::fill()
{
    fillLookupList(m_list, m_search.rows(), m_search.startRow());
}

void BoatSearchWindow::newBoat()
{
    // The new-type window works on the same search. If that window completes the search, this
    // window closes as well; otherwise the list stays open.
    NewBoatWindow window(m_search, this);
    window.exec();
    if (m_search.isDone())
        accept();
}

// Accept, reject and closing the window all end up here. When nothing was chosen, the search is
// closed first, so it is never left open once the window has gone.
void BoatSearchWindow::done(int result)
{
    if (!m_search.isDone())
        m_search.close();
    QDialog::done(result);
}

} // namespace entry::ui
