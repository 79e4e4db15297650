#include "entry/ui/MasterFilePage.h"

#include "EntryUiFixture.h"
#include "ScriptedFileDialogs.h"
#include "entry/MasterDatabases.h"

#include <QAbstractItemModelTester>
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
    void SetUp() override
    {
        EntryUiFixture::SetUp();
        ASSERT_TRUE(MasterDatabases::installDefaults(dir.path()));
        masters.setClubsFile(dir.filePath(MasterDatabases::defaultClubsFile()));
        masters.setBoatsFile(dir.filePath(MasterDatabases::defaultBoatsFile()));
        store::installMasterRules(dm, prompter, report);
    }

    void TearDown() override
    {
        shown.clear();
        EntryUiFixture::TearDown();
    }

    MasterFilePage* page(MasterFileTab& tab, QSize size)
    {
        tab.enter();
        auto* p = new MasterFilePage(tab);
        shown.emplace_back(p);
        new QAbstractItemModelTester(p->grid()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal, p);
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
    for (MasterFileTab* tab : {&clubs, &boats}) {
        MasterFilePage* p = page(*tab, {1024, 580});
        expectTidy(p);
        const QTableView* grid = p->grid();
        EXPECT_EQ(grid->model()->rowCount(), tab->view().recordCount());
        const auto columns = MasterFileTab::columns(tab->kind());
        ASSERT_EQ(grid->model()->columnCount(), static_cast<int>(columns.size()));
        for (size_t i = 0; i < columns.size(); ++i)
            EXPECT_EQ(grid->isColumnHidden(static_cast<int>(i)), columns[i].hidden) << columns[i].field.toStdString();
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

TEST_F(MasterFilePageTest, TypingIntoACellStoresTheRowWhenTheUserMovesOn)
{
    MasterFilePage* p = page(clubs, {1024, 768});
    QTableView* grid = p->grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 4));
    const store::RowId first = clubs.view().currentId();
    keys(QStringLiteral("Halle 2"));
    enter();
    grid->setCurrentIndex(grid->model()->index(1, 4));
    QCoreApplication::processEvents();
    EXPECT_FALSE(clubs.view().isEditing());
    EXPECT_EQ(dm.table(store::TableId::Clubs).row(first)->at(4).toString(), QStringLiteral("Halle 2"));

    // In search-and-select mode the grid takes several rows and no input; delete is offered then.
    p->findChild<QToolButton*>(QStringLiteral("TBClMulti"))->click();
    EXPECT_EQ(clubs.mode(), MasterFileTab::Mode::Select);
    EXPECT_FALSE(p->findChild<QPushButton*>(QStringLiteral("NavInsert"))->isVisible());
    grid->selectRow(0);
    grid->selectionModel()->select(grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(clubs.selection().size(), 2u);
    EXPECT_TRUE(clubs.commandEnabled(QStringLiteral("ActClMultDelete")));
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)).testFlag(Qt::ItemIsEditable));
}
