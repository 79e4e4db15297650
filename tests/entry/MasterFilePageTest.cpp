/*
 * Builds the Clubs, Boote and Stammdaten pages as real widgets over copies of the shipped master
 * databases and checks what they show and how grid input reaches the stored rows. Each page is
 * made from its tab object after the tab has been entered, kept in the fixture's shown list,
 * watched by a ModelCheck on its grid model and shown at a given size. The tests compare column
 * visibility and captions with the tab's column list, type into grid cells to see when a row is
 * written, and switch to select mode to check the commands and cell flags it gives. Screenshots
 * are saved at 1024x768.
 */
#include "entry/ui/MasterFilePage.h"

#include "EntryUiFixture.h"
#include "ModelCheck.h"
#include "ScriptedFileDialogs.h"
#include "entry/MasterDatabases.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using entry::MasterDatabases;
using entry::MasterFileTab;
using entry::ui::MasterFilePage;

namespace {

// The Clubs and Boote pages over the shipped databases.
class MasterFilePageTest : public EntryUiFixture {
protected:
    // Copies the shipped databases into the temporary folder and points the masters at them, so
    // entering a tab opens the copies. The master rules are installed so grid edits are checked as
    // in the program.
    void SetUp() override
    {
        EntryUiFixture::SetUp();
        ASSERT_TRUE(MasterDatabases::installDefaults(dir.path()));
        masters.setClubsFile(dir.filePath(MasterDatabases::defaultClubsFile()));
        masters.setBoatsFile(dir.filePath(MasterDatabases::defaultBoatsFile()));
        store::installMasterRules(dm, prompter, report);
    }

    // Clears the pages before the base tear-down runs, so no page is left over the tabs, masters
    // and data module it shows.
    void TearDown() override
    {
        shown.clear();
        EntryUiFixture::TearDown();
    }

    // The tab is entered before the page is built so its view is open. The page goes into shown
    // for clean-up, and a ModelCheck parented to the page watches the grid model for as long as
    // the page exists.
    MasterFilePage* page(MasterFileTab& tab, QSize size)
    {
        tab.enter();
        auto* p = new MasterFilePage(tab);
        shown.emplace_back(p);
        new testsupport::ModelCheck(p->grid()->model(), p);
        show(p, size);
        return p;
    }

    testsupport::ScriptedFileDialogs dialogs;
    MasterDatabases masters{dm, prompter, report};
    MasterFileTab clubs{MasterFileTab::Kind::Clubs, dm, prompter, dialogs, report, masters};
    MasterFileTab boats{MasterFileTab::Kind::Boote, dm, prompter, dialogs, report, masters};
};

} // namespace

TEST_F(MasterFilePageTest, PagesShowTheirDatabaseTidilyWithTheHiddenKeyColumns)
{
    // Each page is checked at 1024x580 and then enlarged to 1024x768 for its screenshot.
    for (MasterFileTab* tab : {&clubs, &boats}) {
        MasterFilePage* p = page(*tab, {1024, 580});
        expectTidy(p);
        const QTableView* grid = p->grid();
        EXPECT_EQ(grid->model()->rowCount(), tab->view().recordCount());
        const auto columns = MasterFileTab::columns(tab->kind());
        ASSERT_EQ(grid->model()->columnCount(), static_cast<int>(columns.size()));
        // Index for index, the grid hides exactly the columns marked hidden in the tab's column
        // list.
        for (size_t i = 0; i < columns.size(); ++i)
            EXPECT_EQ(grid->isColumnHidden(static_cast<int>(i)), columns[i].hidden) << columns[i].field.toStdString();
        // The first label carries the caption: the database name followed by the file in square
        // brackets.
        const QString caption = p->findChildren<QLabel*>().first()->text();
        EXPECT_TRUE(caption.startsWith(tab->kind() == MasterFileTab::Kind::Clubs
                                           ? QStringLiteral("   Club-Datenbank  -  [")
                                           : QStringLiteral("   Boote-Datenbank  -  [")))
            << caption.toStdString();
        p->resize(1024, 768);
        QCoreApplication::processEvents();
        saveScreenshot(p, tab->caption());
    }
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
}

// Enter in an edited row writes it (the file kept the old value, with "Speichern" greyed out, until
// another row was chosen); moving on within the row with (Shift+)Tab keeps "Speichern" ready until
// the row is left.
TEST_F(MasterFilePageTest, EnterOrMovingOnStoresTheEditedRow)
{
    MasterFilePage* p = page(clubs, {1024, 768});
    QTableView* grid = p->grid();
    auto* post = p->findChild<QPushButton*>(QStringLiteral("NavPost"));
    const store::Table& table = dm.table(store::TableId::Clubs);
    grid->setFocus();
    // Grid column 4 and index 4 of the stored row are the same field here. The current row id is
    // kept to read the stored row directly from the table.
    grid->setCurrentIndex(grid->model()->index(0, 4));
    const store::RowId first = clubs.view().currentId();
    keys(QStringLiteral("Halle 2"));
    // Enter writes the row to the table at once, leaves edit mode, greys out NavPost and keeps the
    // cursor on row 0.
    enter();
    EXPECT_FALSE(clubs.view().isEditing());
    EXPECT_EQ(table.row(first)->at(4).toString(), QStringLiteral("Halle 2"));
    EXPECT_FALSE(post->isEnabled());
    EXPECT_EQ(grid->currentIndex().row(), 0);

    keys(QStringLiteral("Halle 3"));
    press(Qt::Key_Backtab); // back to the club's name, in the same row
    EXPECT_TRUE(clubs.view().isEditing());
    // Backtab stays in row 0, so the edit is still pending and the table keeps Halle 2.
    EXPECT_TRUE(post->isEnabled()) << "the row is not written yet";
    EXPECT_EQ(table.row(first)->at(4).toString(), QStringLiteral("Halle 2"));
    // Choosing row 1 leaves row 0, which writes Halle 3. processEvents lets the change of current
    // row reach the tab before the checks.
    grid->setCurrentIndex(grid->model()->index(1, 4));
    QCoreApplication::processEvents();
    EXPECT_FALSE(clubs.view().isEditing());
    EXPECT_FALSE(post->isEnabled());
    EXPECT_EQ(table.row(first)->at(4).toString(), QStringLiteral("Halle 3"));

    // In search-and-select mode the grid takes several rows and no input; delete is offered then.
    p->findChild<QToolButton*>(QStringLiteral("TBClMulti"))->click();
    // The TBClMulti button switches the tab to select mode, which hides the insert button.
    EXPECT_EQ(clubs.mode(), MasterFileTab::Mode::Select);
    EXPECT_FALSE(p->findChild<QPushButton*>(QStringLiteral("NavInsert"))->isVisible());
    grid->selectRow(0);
    // Row 2 is added to the row-0 selection, so the tab reports two marked rows and enables
    // multi-delete, while cells no longer take input.
    grid->selectionModel()->select(grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(clubs.selection().size(), 2u);
    EXPECT_TRUE(clubs.commandEnabled(QStringLiteral("ActClMultDelete")));
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)).testFlag(Qt::ItemIsEditable));
}

#include "entry/StammTab.h"
#include "entry/ui/StammPage.h"

// The Stammdaten page: both grids with their hidden key columns, tidy; marking entries offers
// their transfer, and the transfer shows the sailor in the master grid.
TEST_F(MasterFilePageTest, StammdatenPageShowsBothGridsAndTransfersTheMarkedEntries)
{
    // A new master file is created in the temporary folder through a queued file-dialog answer.
    // Three entries are then posted to the Segler view, each with a built SSNr and a sail number
    // from the name's length, for example GER 5 for Meyer.
    entry::StammTab stamm(dm, prompter, dialogs, report);
    stamm.setSettingsFolder(dir.path());
    dialogs.queue(dir.filePath(QStringLiteral("Segler.db")));
    stamm.newFile();
    ASSERT_TRUE(stamm.masterOpen());
    for (const char* name : {"Meyer", "Kunz", "Albers"}) {
        store::View& s = dm.Segler();
        s.insert();
        s.setValue(QStringLiteral("SSNr"), store::keys::buildSSNr(QString::fromLatin1(name), QString(), 0));
        s.setValue(QStringLiteral("SNr"), QStringLiteral("GER %1").arg(QString::fromLatin1(name).size()));
        s.setValue(QStringLiteral("StmName"), QString::fromLatin1(name));
        s.setValue(QStringLiteral("StmVName"), QStringLiteral("Eva"));
        s.setValue(QStringLiteral("StmClub"), QStringLiteral("SCN"));
        ASSERT_TRUE(s.post());
    }
    // The tab is entered before its page is built, as the page helper does for the other tabs.
    stamm.enter();
    auto* p = new entry::ui::StammPage(stamm, dm);
    shown.emplace_back(p);
    new testsupport::ModelCheck(p->masterGrid()->model(), p);
    new testsupport::ModelCheck(p->entriesGrid()->model(), p);
    show(p, {1024, 580});
    expectTidy(p);
    EXPECT_TRUE(p->masterGrid()->isColumnHidden(0)); // IndName
    EXPECT_EQ(p->masterGrid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("St´mann-Name"));
    EXPECT_EQ(p->entriesGrid()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Kl"));
    EXPECT_EQ(p->entriesGrid()->model()->rowCount(), 3);

    // Marking every entry enables the transfer. Running it fills the master grid with the three
    // sailors and clears the entry selection in both the grid and the tab.
    p->entriesGrid()->selectAll();
    ASSERT_TRUE(stamm.commandEnabled(QStringLiteral("ActSeToStamm")));
    p->runCommand(QStringLiteral("ActSeToStamm"));
    EXPECT_EQ(p->masterGrid()->model()->rowCount(), 3);
    EXPECT_TRUE(p->entriesGrid()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(stamm.entrySelection().empty());

    // Edit mode: the names stay as they are, the other cells take input.
    stamm.setMode(entry::StammTab::Mode::Edit);
    QAbstractItemModel* model = p->masterGrid()->model();
    EXPECT_FALSE(model->flags(model->index(0, 1)).testFlag(Qt::ItemIsEditable));
    ASSERT_TRUE(model->flags(model->index(0, 5)).testFlag(Qt::ItemIsEditable));
    // The first master row's id is read before the edit, so its stored values can be checked after
    // the move.
    const store::RowId first = dm.Stamm().rowIds()[0];
    // The edit stays pending until the tab moves to another row. After that SNr holds GER 9, and
    // SSNr now follows it, right-aligned in ten characters as five spaces and GER 9.
    EXPECT_TRUE(model->setData(model->index(0, 5), QStringLiteral("GER 9")));
    EXPECT_TRUE(stamm.moveTo(dm.Stamm().rowIds()[1]));
    const store::Table& master = dm.table(store::TableId::Stamm);
    EXPECT_EQ(master.row(first)->at(master.def().fieldIndex(QStringLiteral("SNr"))).toString(),
              QStringLiteral("GER 9"));
    EXPECT_EQ(master.row(first)->at(master.def().fieldIndex(QStringLiteral("SSNr"))).toString(),
              QStringLiteral("     GER 9"));
    p->resize(1024, 768);
    QCoreApplication::processEvents();
    saveScreenshot(p, QStringLiteral("Stammdaten"));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
}
