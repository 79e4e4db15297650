/*
 * Tests StammPage, which shows a master grid and an entries grid for a StammTab. The fixture opens
 * the masters, builds and shows the page, and serves layout lines from an in-memory map through
 * the page's layout store. The first test loads stored layouts, then drives the column chooser
 * through the injected chooseColumns callback and saves, restores and writes the grid layouts. For
 * that reason the store must be set before layouts are checked, and the callback must be set
 * before each chooser command runs. The other two tests click the sail-number caption and read the
 * resulting row order.
 */
#include "entry/ui/StammPage.h"

#include "EntryUiFixture.h"
#include "ScriptedFileDialogs.h"
#include "entry/StammTab.h"
#include "entry/ui/ColumnChooser.h"
#include "store/DataModule.h"
#include "store/Keys.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMap>
#include <QTableView>
#include <QTest>

using entry::GridLayout;
using entry::StammTab;
using entry::ui::ColumnChooser;
using entry::ui::StammPage;

namespace {

class StammPageTest : public EntryUiFixture {
protected:
    void SetUp() override
    {
        EntryUiFixture::SetUp();
        // Masters are opened before the page is built, and the first test asserts that
        // tab.masterOpen() holds.
        openMastersWithRules();
        page = new StammPage(tab, dm);
        shown.emplace_back(page);
        show(page);
    }

    // The reader yields stored.value(name), an empty QString for any name not in the map; the
    // writer replaces an existing line of that name. Both capture this, so the store must not
    // outlive the fixture.
    StammPage::LayoutStore store()
    {
        return {[this](const QString& name) { return stored.value(name); },
                [this](const QString& name, const QString& line) { stored.insert(name, line); }};
    }

    // Linear scan of the horizontal captions; returns -1 when no caption matches.
    static int logical(QTableView* grid, const char* caption)
    {
        for (int i = 0; i < grid->model()->columnCount(); ++i)
            if (grid->model()->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8(caption))
                return i;
        return -1;
    }
    static bool hidden(QTableView* grid, const char* caption)
    {
        return grid->horizontalHeader()->isSectionHidden(logical(grid, caption));
    }
    // Visual position after any moves, as opposed to the model column found by logical().
    static int visual(QTableView* grid, const char* caption)
    {
        return grid->horizontalHeader()->visualIndex(logical(grid, caption));
    }

    testsupport::ScriptedFileDialogs dialogs;
    // Members initialise in declaration order, so dialogs exists before tab is built from it.
    StammTab tab{dm, prompter, dialogs, report};
    StammPage* page = nullptr;
    // Layout lines keyed by grid name or standard name, read and written only through store().
    QMap<QString, QString> stored;
};

} // namespace

TEST_F(StammPageTest, StoredLayoutsAreShownAndTheChooserAndTheStandardWorkOnTheirGrid)
{
    QTableView* master = page->masterGrid();
    ASSERT_TRUE(tab.masterOpen());
    // A stored layout of the master grid at start: first name first, "Land" hidden, a wide sail
    // number; a damaged one of the entries grid leaves that grid as built.
    stored.insert(QStringLiteral("tvGridStamm"), QStringLiteral("StmVName:90,-Nat:60,SNr:170"));
    stored.insert(QStringLiteral("tvGridStaSe"), QStringLiteral("Unsinn"));
    // Setting the store applies the stored lines at once, as the checks that follow show.
    page->setLayoutStore(store());
    EXPECT_EQ(visual(master, "Vorname"), 0);
    EXPECT_TRUE(hidden(master, "Land"));
    EXPECT_EQ(master->horizontalHeader()->sectionSize(logical(master, "Segel-Nr")), 170);
    EXPECT_TRUE(hidden(master, "IndName")) << "columns the line does not name keep the grid's own state";
    // "Unsinn" cannot be read, so the entries grid keeps its built state: SSNr hidden and Land
    // shown.
    EXPECT_TRUE(hidden(page->entriesGrid(), "SSNr"));
    EXPECT_FALSE(hidden(page->entriesGrid(), "Land"));

    // The chooser lists the captions in the order shown with the shown ones checked; unchecking
    // "Segel-Nr" hides it.
    QStringList listed;
    // The hook takes the place of running the dialog. It gets the prepared chooser and returns the
    // chosen layout, or an empty optional for a cancel.
    page->chooseColumns = [&](ColumnChooser& chooser) -> std::optional<GridLayout> {
        EXPECT_EQ(chooser.objectName(), QStringLiteral("TDlgStaCol"));
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Spaltenanzeige ändern"));
        QListWidget* list = chooser.list();
        // A picture to look at when LUVORA_SCREENSHOTS names a folder.
        if (const QString folder = qEnvironmentVariable("LUVORA_SCREENSHOTS"); !folder.isEmpty()) {
            chooser.show();
            QApplication::processEvents();
            chooser.grab().save(QDir(folder).filePath(QStringLiteral("stamm-column-chooser.png")));
        }
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // Each caption gets "+" if checked and "-" if not, so one list records both order and
            // visibility.
            listed << item->text() + (item->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"));
            if (item->text() == QStringLiteral("Segel-Nr"))
                item->setCheckState(Qt::Unchecked);
        }
        // chosen() is taken after the edits, so it carries the unchecked Segel-Nr.
        return chooser.chosen();
    };
    page->runCommand(QStringLiteral("ActStaAddCol"));
    // Guards mid(0, 3) against a shorter list.
    ASSERT_GE(listed.size(), 3);
    EXPECT_EQ(listed.mid(0, 3),
              (QStringList{QStringLiteral("Vorname+"), QStringLiteral("Land-"), QStringLiteral("Segel-Nr+")}));
    EXPECT_TRUE(hidden(master, "Segel-Nr"));
    EXPECT_FALSE(hidden(page->entriesGrid(), "Segel-Nr")) << "the other grid keeps its columns";

    // "Als Standard speichern" keeps this layout; after another change "Standard wiederherstellen"
    // brings it back.
    page->runCommand(QStringLiteral("ActStaColSave"));
    ASSERT_TRUE(stored.contains(QStringLiteral("StammTemp")));
    // Checks every column, which also shows IndName, so the restore below has something to undo.
    page->chooseColumns = [](ColumnChooser& chooser) -> std::optional<GridLayout> {
        for (int row = 0; row < chooser.list()->count(); ++row)
            chooser.list()->item(row)->setCheckState(Qt::Checked);
        return chooser.chosen();
    };
    page->runCommand(QStringLiteral("ActStaAddCol"));
    EXPECT_FALSE(hidden(master, "Segel-Nr"));
    EXPECT_FALSE(hidden(master, "IndName"));
    // The restore reads StammTemp back, so Segel-Nr and IndName are hidden again and Vorname
    // leads.
    page->runCommand(QStringLiteral("ActStaColRestore"));
    EXPECT_TRUE(hidden(master, "Segel-Nr"));
    EXPECT_TRUE(hidden(master, "IndName"));
    EXPECT_EQ(visual(master, "Vorname"), 0);

    // Without a stored standard the grid goes back to its columns as built.
    stored.remove(QStringLiteral("StammTemp"));
    // The reader now returns an empty line, and the master grid falls back to its built order,
    // with St´mann-Name at 1 and Vorname at 2.
    page->runCommand(QStringLiteral("ActStaColRestore"));
    EXPECT_EQ(visual(master, "St´mann-Name"), 1);
    EXPECT_EQ(visual(master, "Vorname"), 2);
    EXPECT_FALSE(hidden(master, "Segel-Nr"));
    EXPECT_FALSE(hidden(master, "Land"));
    EXPECT_TRUE(hidden(master, "IndName"));

    // A cancelled chooser changes nothing; the entries grid has its own standard.
    page->chooseColumns = [](ColumnChooser&) { return std::optional<GridLayout>(); };
    page->runCommand(QStringLiteral("ActStaSeAddCol"));
    page->runCommand(QStringLiteral("ActStaSeColSave"));
    // The saved line follows the grid as built: StmName first and SSNr hidden.
    EXPECT_TRUE(stored.value(QStringLiteral("StaSeTemp")).startsWith(QStringLiteral("StmName:")));
    EXPECT_TRUE(stored.value(QStringLiteral("StaSeTemp")).contains(QStringLiteral("-SSNr:")));

    // At quit both grids are stored under their names, readable again.
    page->storeLayouts();
    EXPECT_TRUE(stored.value(QStringLiteral("tvGridStamm")).startsWith(QStringLiteral("-IndName:")));
    EXPECT_TRUE(stored.value(QStringLiteral("tvGridStaSe")).startsWith(QStringLiteral("StmName:")));
}

TEST_F(StammPageTest, ClickingTheSailNumberCaptionSortsTheMasterGridUpAndDownBySailNumber)
{
    using namespace Qt::StringLiterals;
    QTableView* master = page->masterGrid();
    store::View& stamm = dm.Stamm();
    // "A7" is not a number. The expected ascending order puts it between 12 and 4711, so sorting
    // plainly does not compare the SNr text directly.
    for (const char* sail : {"12", "4711", "3", "A7"}) {
        stamm.insert();
        stamm.setValue(QStringLiteral("StmName"), QStringLiteral("Segler %1").arg(QLatin1String(sail)));
        stamm.setValue(QStringLiteral("SNr"), QString::fromLatin1(sail));
        // SSNr is derived from the sail number, as a real master record would carry it.
        stamm.setValue(QStringLiteral("SSNr"), store::keys::masterSailKey(QString::fromLatin1(sail)));
        ASSERT_TRUE(stamm.post());
    }
    const int sailColumn = logical(master, "Segel-Nr");
    const auto shownSails = [&] {
        QStringList sails;
        for (int row = 0; row < master->model()->rowCount(); ++row)
            sails << master->model()->index(row, sailColumn).data().toString();
        return sails;
    };
    EXPECT_EQ(shownSails(), QStringList({u"12"_s, u"4711"_s, u"3"_s, u"A7"_s})) << "the file's order at first";

    QHeaderView* header = master->horizontalHeader();
    const auto click = [&](int column) {
        // Clicking 4 pixels inside the section's left edge, at half height, hits the caption
        // itself rather than a divider between sections.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    };
    // Numeric sail numbers by value; ascending, then descending, then ascending again.
    const QStringList ascending{u"3"_s, u"12"_s, u"A7"_s, u"4711"_s};
    // Each click on the same caption flips the direction, starting with ascending.
    click(sailColumn);
    EXPECT_EQ(shownSails(), ascending);
    click(sailColumn);
    EXPECT_EQ(shownSails(), QStringList({u"4711"_s, u"A7"_s, u"12"_s, u"3"_s}));
    click(sailColumn);
    EXPECT_EQ(shownSails(), ascending);
    // Another caption does not sort.
    click(logical(master, "Vorname"));
    EXPECT_EQ(shownSails(), ascending);
}

TEST_F(StammPageTest, ClickingTheSailNumberCaptionTurnsTheEntriesGridRound)
{
    using namespace Qt::StringLiterals;
    QTableView* entries = page->entriesGrid();
    store::View& seSta = dm.SeSta();
    for (const char* sail : {"12", "4711", "3"}) {
        seSta.insert();
        seSta.setValue(QStringLiteral("SNr"), QString::fromLatin1(sail));
        seSta.setValue(QStringLiteral("SSNr"), store::keys::masterSailKey(QString::fromLatin1(sail)));
        seSta.setValue(QStringLiteral("PKl"), 1);
        ASSERT_TRUE(seSta.post());
    }
    const int sailColumn = logical(entries, "Segel-Nr");
    const auto shownSails = [&] {
        QStringList sails;
        for (int row = 0; row < entries->model()->rowCount(); ++row)
            sails << entries->model()->index(row, sailColumn).data().toString();
        return sails;
    };
    const QStringList ascending{u"3"_s, u"12"_s, u"4711"_s};
    // The entries grid starts sorted ascending, so its first click turns the order to descending.
    EXPECT_EQ(shownSails(), ascending) << "sorted by sail number at first";
    QHeaderView* header = entries->horizontalHeader();
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    };
    click(sailColumn);
    EXPECT_EQ(shownSails(), QStringList({u"4711"_s, u"12"_s, u"3"_s}));
    click(sailColumn);
    EXPECT_EQ(shownSails(), ascending);
}
