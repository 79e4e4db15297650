/*
 * Lets the user pick a club for the current person from the rows that ClubSearch supplies. A row
 * can be chosen directly, or a club can be created in the new-club window, which works on the same
 * search. Every way the window closes goes through done(), which closes the search when no choice
 * was made.
 */
#include "ClubSearchWindow.h"

#include "NewClubWindow.h"
#include "entry/ClubSearch.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::EnterMovesOn;
using workspace::ui::makeLookupButtons;
using workspace::ui::makeLookupList;

ClubSearchWindow::ClubSearchWindow(ClubSearch& search, QWidget* parent)
    : QDialog(parent)
    , m_search(search)
{
    setObjectName(QStringLiteral("TDlgClSuche"));
    setWindowTitle(ClubSearch::caption());
    auto* layout = new QVBoxLayout(this);
    m_list = makeLookupList(
        QStringLiteral("LBoxClubs"),
        {QStringLiteral("Club"), QStringLiteral("DSV-Nr"), QStringLiteral("Club-Name"), QStringLiteral("Bemerkung")},
        search.rows(), search.startRow());
    layout->addWidget(m_list);
    QPushButton* add = nullptr;
    auto* buttons = makeLookupButtons(QStringLiteral("Neuer Club"), QStringLiteral("BtnNeuerClub"), add);
    layout->addWidget(buttons);
    resize(640, 420);

    // Activating a row, by Enter or by a double click, passes its top-level index to the search as
    // the choice and then accepts.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        m_search.choose(m_list->indexOfTopLevelItem(item));
        accept();
    });
    connect(add, &QPushButton::clicked, this, &ClubSearchWindow::newClub);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    EnterMovesOn::install(this);
    m_list->setFocus();
}

void ClubSearchWindow::newClub()
{
    // If the new-club window completes the search, this window closes too; otherwise the list
    // stays open for another choice.
    NewClubWindow window(m_search, this);
    window.exec();
    if (m_search.isDone())
        accept();
}

void ClubSearchWindow::done(int result)
{
    // Closing without a choice leaves the person without a club.
    if (!m_search.isDone())
        m_search.close();
    QDialog::done(result);
}

} // namespace entry::ui
