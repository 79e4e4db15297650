/*
 * Drives the class page, the entry page, the entry grid model and the multi-class window the way a
 * user would, through keys, clicks and typed fields, and checks both the widgets and the store
 * views behind them. One QApplication serves every test, and it is set up and torn down by a
 * global gtest environment. The fixture first adds classes and options and tells the editor tabs
 * that the group is open. Only then does it create pages, which live in `shown` until it is
 * cleared. The entry page's pick list is replaced by a stub that records the offered rows and
 * returns a preset index, so no modal list ever blocks a test.
 */
#include "EntryUiFixture.h"
#include "ModelCheck.h"
#include "entry/EntryGridModel.h"
#include "entry/ui/EntryPanelView.h"
#include "entry/ui/KlassenPage.h"
#include "entry/ui/SeglerPage.h"
#include "workspace/MultiClassPresenter.h"
#include "workspace/ui/MultiClassWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace entry;
using entry::ui::KlassenPage;
using entry::ui::SeglerPage;
using store::View;

namespace {

// One application for all tests, made before the first and gone before the program's statics are.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv for as long as it lives, so they are
        // statics. Locals would dangle once SetUp returns.
        static int argc = 1;
        static char name[] = "entry_ui_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    // Resetting here destroys the application while gtest still runs, before static destruction
    // begins. No widget or Qt object then outlives it.
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

// The call runs during static initialisation, so the environment is registered before main starts
// any test. gtest takes ownership of the new object. The pointer is kept only to force that call.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Finds a descendant by its object name, recursing through the widget tree. A miss is a non-fatal
// failure that names the object and returns nullptr, so the test goes on running.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Adds class setup, page creation and a scripted pick list on top of the UI fixture. Pages go into
// `shown`, and clearing it destroys them; tests with several pages in one run depend on this.
class EntryPagesTest : public EntryUiFixture {
protected:
    // Four classes as a race office sets them up: two one-person dinghies, a two-person boat on
    // yardstick times and a secondary class for a combined scoring.
    void addClasses()
    {
        // In the tests below, the third argument of class 2 makes it a two-person class and its Y
        // gives yardstick scoring. Class 4 is the only class the secondary-class pick list offers.
        addClassRow(1, "P", "1");
        addClassRow(2, "P", "2", "Y", "Z");
        addClassRow(3, "P", "3");
        addClassRow(4, "S", "1");
        setOption("KombiWert", 1);
        setOption("Land", true);
        setOption("YachtNa_SNr", true);
        // The tabs are told that the group is open only after the rows and options exist. Tests
        // that add rows themselves keep the same order.
        editors->klassen().groupOpened();
        editors->segler().groupOpened();
    }

    // The stub chooser records the rows it is offered and returns pickListAnswer. That is -1
    // unless a test sets a row index, as the class pick test sets 2.
    SeglerPage* seglerPage(QSize size = {1024, 768})
    {
        auto* page = createSeglerPage();
        shown.emplace_back(page);
        page->setPickListChooser([this](QWidget*, const QStringList& rows) {
            pickListRows = rows;
            return pickListAnswer;
        });
        show(page, size);
        return page;
    }

    // Same as seglerPage, but with no pick-list stub, since the class page is not given one here.
    KlassenPage* klassenPage(QSize size = {1024, 768})
    {
        auto* page = createKlassenPage();
        shown.emplace_back(page);
        show(page, size);
        return page;
    }

    // Rows last offered by the stubbed pick list. Tests check them after a double click.
    QStringList pickListRows;
    int pickListAnswer = -1;
};

// True when the focus is on the grid itself or on a widget inside it, such as an open cell editor.
// A null focus widget counts as false.
bool gridHas(QTableView* grid)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == grid || grid->isAncestorOf(f));
}

TEST_F(EntryPagesTest, KlassenPageTakesHeaderAndClassesFromTheKeyboard)
{
    KlassenPage* page = klassenPage();
    child<QLineEdit>(page, "EdRegName")->setFocus();
    child<QLineEdit>(page, "EdRegName")->selectAll();
    // As the focus checks show, field types into the focused control and then leaves it, which
    // moves the focus to the next field.
    field(QStringLiteral("Kieler Woche"));
    EXPECT_EQ(focusName(), QStringLiteral("EdRegDatum"));
    field(QStringLiteral("20.-28.6."));
    EXPECT_EQ(dm.Regatta().text(QStringLiteral("RegName")), QStringLiteral("Kieler Woche"));
    EXPECT_TRUE(dm.isModified());
    EXPECT_FALSE(child<QLineEdit>(page, "EdSchRichter")->isVisible()) << "referee only with its option";

    // Insert starts a new class row and puts the focus on its number.
    press(Qt::Key_Insert);
    EXPECT_EQ(focusName(), QStringLiteral("EdKlNr"));
    field(QStringLiteral("1"));
    EXPECT_EQ(focusName(), QStringLiteral("EdKlName"));
    field(QStringLiteral("Opti A"));
    EXPECT_EQ(focusName(), QStringLiteral("Combo_WArt"));
    press(Qt::Key_Down); // Yardstick-Wertung
    enter();
    // Choosing yardstick scoring changes the result-type combo without any key in that combo.
    EXPECT_EQ(child<QComboBox>(page, "Combo_EArt")->currentText(), QStringLiteral("Gestoppte Zeit"))
        << "handicap scoring switches the result type to times";
    // The two Enter presses accept the current result type and points system and move on.
    enter(); // Ergebnis-Art
    enter(); // Pkt-Syst
    EXPECT_EQ(focusName(), QStringLiteral("ComboMsch"));
    press(Qt::Key_Up);
    enter();
    // Ctrl+Return stores the class. The Klassen table then holds exactly this row, and the grid
    // shows it.
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(countRows(store::TableId::Klassen), 1);
    View& k = dm.Klassen();
    k.first();
    EXPECT_EQ(k.integer(QStringLiteral("KlNr")), 1);
    EXPECT_EQ(k.text(QStringLiteral("KlName")), QStringLiteral("Opti A"));
    EXPECT_EQ(k.text(QStringLiteral("Wert_Art")), QStringLiteral("Y"));
    EXPECT_EQ(k.text(QStringLiteral("Erg_Art")), QStringLiteral("Z"));
    EXPECT_EQ(k.text(QStringLiteral("Msch_St")), QStringLiteral("3"));
    EXPECT_EQ(page->grid()->model()->rowCount(), 1);
    EXPECT_EQ(page->grid()->model()->index(0, 1).data().toString(), QStringLiteral("Opti A"));

    // A bad number and a number in use are refused with their messages; the focus goes back.
    press(Qt::Key_Insert);
    // 16 lies outside 1 to 15, so the number is refused and the focus returns to EdKlNr.
    field(QStringLiteral("16"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Gültige Klassennummern sind 1 bis 15")));
    EXPECT_EQ(focusName(), QStringLiteral("EdKlNr"));
    prompter.clear();
    // The insert button opens a new row just as Insert does. Class number 1 is now taken by the
    // stored row, so this time the duplicate message appears.
    child<QPushButton>(page, "NavKlInsert")->click();
    field(QStringLiteral("1"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Klassen-Nr 1 ist schon vorhanden!")));
    EXPECT_EQ(focusName(), QStringLiteral("EdKlNr"));
    EXPECT_EQ(countRows(store::TableId::Klassen), 1);

    // The ranking factor is checked when it is left.
    child<QPushButton>(page, "NavKlCancel")->click();
    page->grid()->selectRow(0);
    child<QLineEdit>(page, "EdQFakt")->setFocus();
    // The text uses a decimal comma. The value is refused on leaving and the focus stays on
    // EdQFakt.
    field(QStringLiteral("2,5"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Der Ranglisten-Faktor muss zwischen")));
    EXPECT_EQ(focusName(), QStringLiteral("EdQFakt"));
}

// Deleting a class takes exactly its row out of the grid, wherever the row stands; the grid keeps
// showing the classes that remain and the one that follows becomes the current one.
TEST_F(EntryPagesTest, KlassenPageDeletesAnyRow)
{
    // Number of classes created, grid row to delete, and the class numbers expected to remain,
    // separated by spaces.
    struct Case {
        int classes;
        int row;
        const char* remaining;
    };
    // {3, 1, "1 3"} deletes class 2 from classes 1 to 3, and the current row becomes min(1, 3 - 2)
    // = 1, which is class 3. In {2, 1, "1"} the last row goes, and the current row falls back to
    // min(1, 0) = 0. {1, 0, ""} leaves an empty grid with no current row to check.
    for (const Case c : {Case{2, 1, "1"}, Case{2, 0, "2"}, Case{3, 1, "1 3"}, Case{1, 0, ""}}) {
        SCOPED_TRACE(testing::Message() << c.classes << " classes, row " << c.row);
        for (int n = 1; n <= c.classes; ++n)
            addClassRow(n);
        editors->klassen().groupOpened();
        KlassenPage* page = klassenPage();
        // Watches the grid model's signals for the rest of this iteration.
        testsupport::ModelCheck check(page->grid()->model());
        QTableView* grid = page->grid();
        grid->setFocus();
        grid->selectRow(c.row);
        // Selecting a grid row moves the Klassen view to that row. Classes are numbered from 1 in
        // row order, so KlNr is row + 1.
        ASSERT_EQ(dm.Klassen().integer(QStringLiteral("KlNr")), c.row + 1);
        // Answers the delete confirmation with Yes ahead of time, so no dialog waits.
        prompter.queue(platform::Answer::Yes);
        child<QPushButton>(page, "NavKlDelete")->click();
        // Lets queued updates reach the grid before its rows are read.
        QCoreApplication::processEvents();
        QStringList numbers;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            numbers << grid->model()->index(row, 0).data().toString();
        EXPECT_EQ(numbers.join(u' '), QString::fromLatin1(c.remaining));
        EXPECT_EQ(countRows(store::TableId::Klassen), c.classes - 1);
        if (c.classes > 1) {
            EXPECT_EQ(grid->currentIndex().row(), std::min(c.row, c.classes - 2));
            // The current grid row and the Klassen view must point at the same class.
            EXPECT_EQ(grid->currentIndex().data().toString(), dm.Klassen().text(QStringLiteral("KlNr")));
        }
        // The page is destroyed and every class row is removed, so the next case starts from an
        // empty table. The loop condition calls first() and then tests hasCurrent().
        shown.clear();
        store::View& k = dm.Klass();
        while (k.first(), k.hasCurrent())
            k.remove();
    }
}

// Every way of deleting entries takes exactly their rows out of the grid, the last row too.
TEST_F(EntryPagesTest, SeglerGridDeletesAnyRow)
{
    addClasses();
    SeglerTab& tab = editors->segler();
    // Chooses class 1 and stores one entry per sail number. A failed store ends the lambda,
    // together with the fatal failure.
    const auto addEntries = [&](std::initializer_list<const char*> sails) {
        tab.Ed2KlNrExit(QStringLiteral("1"));
        for (const char* sail : sails) {
            tab.newEntry();
            tab.setText(QStringLiteral("EdSNr"), QString::fromLatin1(sail));
            ASSERT_TRUE(tab.storeEntry());
        }
    };
    addEntries({"1", "2", "3"});
    SeglerPage* page = seglerPage();
    QTableView* grid = page->grid();
    testsupport::ModelCheck check(grid->model());
    // Column of the sail number, which is read out row by row as a space-separated string.
    const int sailColumn = page->model()->columnOf(QStringLiteral("SNr"));
    const auto sails = [&] {
        QStringList numbers;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            numbers << grid->model()->index(row, sailColumn).data().toString();
        return numbers.join(u' ');
    };

    // One entry, the last row.
    grid->setFocus();
    // Row 2 is the last of sails 1, 2 and 3.
    grid->selectRow(2);
    ASSERT_EQ(dm.Segler().text(QStringLiteral("SNr")), QStringLiteral("3"));
    prompter.queue(platform::Answer::Yes);
    child<QPushButton>(page, "NavSeDelete")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(sails(), QStringLiteral("1 2"));
    // After the last row is deleted, the new last row, sail 2, becomes current in the grid and in
    // the view.
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(dm.Segler().text(QStringLiteral("SNr")), QStringLiteral("2"));

    // Marked entries, the last row among them.
    addEntries({"3", "4"});
    child<QToolButton>(page, "TBtnSeMultiSelect")->click();
    for (const int row : {1, 3})
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(tab.markedCount(), 2);
    prompter.queue(platform::Answer::Yes);
    child<QToolButton>(page, "TBtnSeDelMarked")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(sails(), QStringLiteral("1 3"));
    EXPECT_EQ(countRows(store::TableId::Segler), 2);
    EXPECT_EQ(tab.markedCount(), 0);

    // All entries of the class.
    prompter.queue(platform::Answer::Yes);
    // Deletes every entry of the chosen class, so the grid and the table both end empty.
    child<QToolButton>(page, "TBtnSeDelAll")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(countRows(store::TableId::Segler), 0);
}

// A run over many entries shows the wait cursor while it stores or deletes each row and refreshes
// the grid once at its end, not after every row.
TEST_F(EntryPagesTest, BulkRunsShowTheWaitCursorAndRefreshTheGridOnce)
{
    addClasses();
    SeglerTab& tab = editors->segler();
    tab.Ed2KlNrExit(QStringLiteral("1"));
    // Six entries in class 1, numbered 1 to 6.
    for (int sail = 1; sail <= 6; ++sail) {
        tab.newEntry();
        tab.setText(QStringLiteral("EdSNr"), QString::number(sail));
        ASSERT_TRUE(tab.storeEntry());
    }
    // Two results of every entry.
    store::Table& results = dm.table(store::TableId::Ergeb);
    // Each entry gets two results, 12 in all. A result is tied to its entry by copying the entry's
    // first field, and Wfx holds the race number.
    for (const auto& [id, entry] : dm.table(store::TableId::Segler).rows()) {
        for (int race = 1; race <= 2; ++race) {
            store::Row result(static_cast<size_t>(results.def().fieldCount()));
            result[0] = entry[0];
            result[static_cast<size_t>(results.def().fieldIndex(QStringLiteral("Wfx")))] = race;
            results.insert(result);
        }
    }
    SeglerPage* page = seglerPage();
    QTableView* grid = page->grid();
    int rowSteps = 0;
    int stepsWithoutCursor = 0;
    // Runs after each post and each delete on the Segler view. It counts the row steps and,
    // separately, the steps that happened without an override cursor.
    const auto step = [&](View&) {
        ++rowSteps;
        stepsWithoutCursor += QApplication::overrideCursor() ? 0 : 1;
    };
    dm.Segler().events().afterPost.push_back(step);
    dm.Segler().events().afterDelete.push_back(step);
    // Switches to multiple selection and marks rows 0 to rows - 1 in a single selection.
    const auto markFirstRows = [&](int rows) {
        child<QToolButton>(page, "TBtnSeMultiSelect")->click();
        grid->selectionModel()->select(QItemSelection(grid->model()->index(0, 0), grid->model()->index(rows - 1, 0)),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_EQ(tab.markedCount(), rows);
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        int rowsLeft;
    };
    // The cases run in order on the state the previous case left. Bulk edit keeps all 6 entries.
    // Deleting 3 marked entries leaves 3 entries and 6 results. Deleting all leaves 0 entries and
    // 0 results.
    const Case cases[] = {
        {"bulk edit",
         [&] {
             markFirstRows(4);
             page->panel()->control(QStringLiteral("EdStGeld"))->setFocus();
             field(QStringLiteral("25"));
             child<QPushButton>(page, "NavSePost")->click();
             int paid = 0;
             const int fee = dm.table(store::TableId::Segler).def().fieldIndex(QStringLiteral("StGeld"));
             for (const auto& [id, row] : dm.table(store::TableId::Segler).rows())
                 paid += row[static_cast<size_t>(fee)].toDouble() == 25.0 ? 1 : 0;
             EXPECT_EQ(paid, 4);
         },
         6},
        {"delete marked",
         [&] {
             markFirstRows(3);
             prompter.queue(platform::Answer::Yes);
             child<QToolButton>(page, "TBtnSeDelMarked")->click();
             EXPECT_EQ(countRows(store::TableId::Ergeb), 6) << "the results of the entries kept stay";
         },
         3},
        {"delete all",
         [&] {
             prompter.queue(platform::Answer::Yes);
             child<QToolButton>(page, "TBtnSeDelAll")->click();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rowSteps = 0;
        stepsWithoutCursor = 0;
        // Counts the model's refreshed signals during this case only.
        QSignalSpy refreshes(page->model(), &ViewTableModel::refreshed);
        c.run();
        // Each case touches at least three rows (4, 3 and 3), so at least three steps must have
        // run.
        EXPECT_GE(rowSteps, 3);
        EXPECT_EQ(stepsWithoutCursor, 0) << "the wait cursor shows while the rows are stored or deleted";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and goes afterwards";
        // At most two refreshes are allowed, whatever the number of rows, which rules out one
        // refresh per row.
        EXPECT_LE(refreshes.count(), 2) << "the grid is refreshed at the end, not per row";
        EXPECT_EQ(grid->model()->rowCount(), c.rowsLeft);
        EXPECT_EQ(countRows(store::TableId::Segler), c.rowsLeft);
    }
    // All 12 results are gone after the last case.
    EXPECT_EQ(countRows(store::TableId::Ergeb), 0) << "deleted entries take their results with them";
}

TEST_F(EntryPagesTest, SeglerPageChoosesClassStoresAndRefusesEntries)
{
    addClasses();
    SeglerPage* page = seglerPage();
    testsupport::ModelCheck check(page->model());
    // The panel stays disabled until a class is chosen.
    EXPECT_FALSE(page->panel()->isEnabled()) << "no class chosen yet";

    // The class pick list offers "A" and the defined classes; choosing a row chooses that class.
    pickListAnswer = 2;
    QTest::mouseDClick(child<QLineEdit>(page, "Ed2KlNr"), Qt::LeftButton);
    ASSERT_EQ(pickListRows.size(), 5);
    EXPECT_EQ(pickListRows[0], QStringLiteral(" A\t>>>  Alle Klassen  <<<"));
    EXPECT_EQ(editors->segler().chosenClass(), 2);
    EXPECT_TRUE(child<QLabel>(page, "LblKlName")->text().startsWith(QStringLiteral("Klasse 2")));
    // Class 2 shows one extra crew field but not a second one, plus the yardstick field.
    EXPECT_TRUE(page->panel()->control(QStringLiteral("EdVschN"))->isVisible()) << "two-person class";
    EXPECT_FALSE(page->panel()->control(QStringLiteral("EdVsch2N"))->isVisible());
    EXPECT_TRUE(page->panel()->control(QStringLiteral("EdYst"))->isVisible()) << "yardstick class";

    // A bad class number is refused.
    child<QLineEdit>(page, "Ed2KlNr")->setFocus();
    child<QLineEdit>(page, "Ed2KlNr")->selectAll();
    // "X" is not a class number. The message appears and the focus stays in Ed2KlNr.
    field(QStringLiteral("X"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben!")));
    EXPECT_EQ(focusName(), QStringLiteral("Ed2KlNr"));
    prompter.clear();
    // With a valid class, leaving the field puts the focus on the grid.
    field(QStringLiteral("1"));
    EXPECT_EQ(focusName(), QStringLiteral("tvGridSe"));
    EXPECT_FALSE(page->panel()->control(QStringLiteral("EdYst"))->isVisible()) << "rank class without boat fields";

    press(Qt::Key_Insert);
    // Insert starts an entry on its nationality field.
    EXPECT_EQ(focusName(), QStringLiteral("EdNat"));
    // "ger" is stored as "GER", as the later check of Nat shows.
    field(QStringLiteral("ger"));
    field(QStringLiteral("123"));
    ASSERT_EQ(countRows(store::TableId::Segler), 1) << "leaving the sail number stores the entry";
    EXPECT_EQ(focusName(), QStringLiteral("EdYachtName"));
    field(QStringLiteral("Flipper"));
    // keys types without leaving the field, so the grid has to follow the typing itself.
    keys(QStringLiteral("Meyer"));
    // The grid shows the name as it is typed (it showed its first letter only).
    int nameColumn = -1;
    // The name column is found by the control behind it, not by a fixed position.
    for (int c = 0; c < page->model()->columnCount(); ++c)
        if (page->model()->controlOf(c) == QStringLiteral("EdStmName"))
            nameColumn = c;
    ASSERT_GE(nameColumn, 0);
    EXPECT_EQ(page->model()->index(page->model()->currentRow(), nameColumn).data().toString(), QStringLiteral("Meyer"));
    enter();
    press(Qt::Key_Return, Qt::ControlModifier);
    View& s = dm.Segler();
    s.first();
    EXPECT_EQ(s.text(QStringLiteral("Nat")), QStringLiteral("GER"));
    // PKl holds the chosen class, 1.
    EXPECT_EQ(s.text(QStringLiteral("PKl")), QStringLiteral("1"));
    EXPECT_EQ(s.text(QStringLiteral("StmName")), QStringLiteral("Meyer"));
    EXPECT_EQ(page->model()->rowCount(), 1);

    // The same sail number in the same class is refused and the focus goes back to it.
    press(Qt::Key_Insert);
    field(QStringLiteral("GER"));
    field(QStringLiteral("123"));
    // Sail 123 already exists in class 1. The store is refused and the focus returns to the sail
    // number.
    EXPECT_TRUE(prompter.saw(QStringLiteral("bereits vorhanden")));
    EXPECT_EQ(focusName(), QStringLiteral("EdSNr"));
    // Escape drops the refused new entry, so only one row remains stored.
    press(Qt::Key_Escape);
    EXPECT_EQ(countRows(store::TableId::Segler), 1);

    // A secondary class is refused as primary class, and a bad team digit in its field.
    page->grid()->setFocus();
    page->grid()->selectRow(0);
    auto* sk1 = page->panel()->control(QStringLiteral("EdSK1"));
    sk1->setFocus();
    // Class 2 is primary, and that is refused in the secondary-class field.
    field(QStringLiteral("2"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("kennzeichnet eine primäre Wertungsklasse")));
    EXPECT_EQ(focusName(), QStringLiteral("EdSK1"));
    prompter.clear();
    pickListAnswer = 0;
    // The pick list offers only class 4. Answer 0 takes it and writes "4" into the field.
    QTest::mouseDClick(sk1, Qt::LeftButton);
    EXPECT_EQ(pickListRows, QStringList{QStringLiteral("\t4\tKlasse 4")});
    EXPECT_EQ(qobject_cast<QLineEdit*>(sk1)->text(), QStringLiteral("4"));
    // Ctrl+Return stores the entry, so SK1 holds 4 in the view.
    press(Qt::Key_Return, Qt::ControlModifier);
    s.first();
    EXPECT_EQ(s.text(QStringLiteral("SK1")), QStringLiteral("4"));
}

// A birth year with a letter is refused as it is typed: the message, and the field is empty again
// with the focus in it, as the stored value is.
TEST_F(EntryPagesTest, RefusedBirthYearLeavesTheField)
{
    addClasses();
    View& k = dm.Klass();
    k.first();
    // Turns on birth years for class 1 and reloads the class settings, so the entry panel shows
    // EdStmJG.
    k.edit();
    k.setValue(QStringLiteral("Jahrgang"), true);
    k.post();
    dm.classSettings().load(dm.Klass());
    SeglerTab& tab = editors->segler();
    tab.Ed2KlNrExit(QStringLiteral("1"));
    tab.newEntry();
    tab.setText(QStringLiteral("EdSNr"), QStringLiteral("7"));
    // The entry is stored with a valid year, "85", before the page opens.
    tab.setText(QStringLiteral("EdStmJG"), QStringLiteral("85"));
    ASSERT_TRUE(tab.storeEntry());
    SeglerPage* page = seglerPage();
    auto* year = qobject_cast<QLineEdit*>(page->panel()->control(QStringLiteral("EdStmJG")));
    ASSERT_TRUE(year && year->isVisible());
    year->setFocus();
    year->selectAll();
    // The letter is refused as it is typed. The field ends empty, the focus stays, and the stored
    // StmJG is null.
    keys(QStringLiteral("8a"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Bitte die letzten beiden Stellen des Geburtsjahrganges")));
    EXPECT_EQ(year->text(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("EdStmJG"));
    EXPECT_TRUE(dm.Segler().isNull(QStringLiteral("StmJG")));
    // Two valid digits followed by Ctrl+Return store "91".
    keys(QStringLiteral("91"));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dm.Segler().text(QStringLiteral("StmJG")), QStringLiteral("91"));
}

TEST_F(EntryPagesTest, SeglerPageModesAndBulkEditing)
{
    addClasses();
    // The CheckIn option is needed for the check-in checkbox used below.
    setOption("CheckIn", true);
    for (const char* sail : {"1", "2", "3", "4"}) {
        // Class 1 is chosen again before each entry is stored.
        editors->segler().Ed2KlNrExit(QStringLiteral("1"));
        editors->segler().newEntry();
        editors->segler().setText(QStringLiteral("EdSNr"), QString::fromLatin1(sail));
        ASSERT_TRUE(editors->segler().storeEntry());
    }
    SeglerPage* page = seglerPage();
    QTableView* grid = page->grid();
    ASSERT_EQ(grid->model()->rowCount(), 4);

    // Search mode: cells, incremental search, no panel.
    child<QToolButton>(page, "TBtnSeSearch")->click();
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_FALSE(page->panel()->isEnabled());
    EXPECT_FALSE(child<QPushButton>(page, "NavSeInsert")->isEnabled());

    // Multiple selection: mark three rows, set fee and check-in, store them all.
    child<QToolButton>(page, "TBtnSeMultiSelect")->click();
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(child<QPushButton>(page, "NavSeInsert")->isVisible());
    EXPECT_FALSE(page->panel()->isEnabled()) << "disabled until rows are marked";
    EXPECT_FALSE(page->commandEnabled(QStringLiteral("ActMultSegDelete")));
    // Marks rows 0 to 2, which gives three marked entries.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(0, 0), grid->model()->index(2, 0)),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(editors->segler().markedCount(), 3);
    EXPECT_TRUE(page->panel()->isEnabled());
    EXPECT_TRUE(page->commandEnabled(QStringLiteral("ActMultSegDelete")));
    // Only bulk fields stay enabled, and the sail number is not one of them.
    EXPECT_FALSE(page->panel()->control(QStringLiteral("EdSNr"))->isEnabled()) << "not a bulk field";
    page->panel()->control(QStringLiteral("EdStGeld"))->setFocus();
    field(QStringLiteral("25"));
    child<QCheckBox>(page, "CheckEditChIn")->click();
    // Posting writes the fee and check-in to every marked entry, so 3 of the 4 entries change. The
    // marks are then cleared.
    child<QPushButton>(page, "NavSePost")->click();
    const store::Table& entries = dm.table(store::TableId::Segler);
    const int feeField = entries.def().fieldIndex(QStringLiteral("StGeld"));
    const int checkInField = entries.def().fieldIndex(QStringLiteral("CheckIn"));
    int paid = 0;
    int checkedIn = 0;
    for (const auto& [id, row] : entries.rows()) {
        paid += row[feeField].toDouble() == 25.0 ? 1 : 0;
        checkedIn += row[checkInField].toBool() ? 1 : 0;
    }
    EXPECT_EQ(paid, 3);
    EXPECT_EQ(checkedIn, 3);
    EXPECT_EQ(editors->segler().markedCount(), 0);

    // Edit mode: a cell takes a value through the same checks as the panel.
    child<QToolButton>(page, "TBtnSeEdit")->click();
    const int teamColumn = page->model()->columnOf(QStringLiteral("EdStGeld"));
    ASSERT_GE(teamColumn, 0);
    const QModelIndex fee = grid->model()->index(3, teamColumn);
    EXPECT_TRUE(grid->model()->flags(fee) & Qt::ItemIsEditable);
    // setData accepts the edit even for invalid text, and the decimal check reports it through the
    // prompter.
    EXPECT_TRUE(grid->model()->setData(fee, QStringLiteral("abc")));
    EXPECT_FALSE(prompter.messages().isEmpty()) << "the decimal check speaks";
    EXPECT_TRUE(grid->model()->setData(fee, QStringLiteral("12,5")));
    editors->segler().storeEntry();
    // "12,5" is stored and shown with two decimals, "12,50".
    EXPECT_EQ(grid->model()->index(3, teamColumn).data().toString(), QStringLiteral("12,50"));
    const QModelIndex lnr = grid->model()->index(0, 0);
    // Column 0 is never editable.
    EXPECT_FALSE(grid->model()->flags(lnr) & Qt::ItemIsEditable);
}

class GridInsertTest : public EntryPagesTest {
protected:
    // Class 1 with GER 10 and GER 30, chosen in the grid's edit mode.
    void SetUp() override
    {
        // The base SetUp has to run first, because addClasses uses what it prepares.
        EntryPagesTest::SetUp();
        addClasses();
        SeglerTab& tab = editors->segler();
        tab.Ed2KlNrExit(QStringLiteral("1"));
        // GER 10 and GER 30 give two stored rows before every test.
        for (const char* sail : {"10", "30"}) {
            tab.newEntry();
            tab.setText(QStringLiteral("EdNat"), QStringLiteral("GER"));
            tab.setText(QStringLiteral("EdSNr"), QString::fromLatin1(sail));
            ASSERT_TRUE(tab.storeEntry());
        }
        // The grid starts in edit mode, so new rows can be typed into cells.
        tab.setMode(GridMode::Edit);
    }

    // Reads a cell by field name, through the model's column lookup.
    QString cell(const EntryGridModel& model, int row, const char* field)
    {
        return model.index(row, model.columnOf(QString::fromLatin1(field))).data().toString();
    }
};

// The model shows a new entry as a last row while it is typed, takes its cells through the tab's
// checks and moves the row (and whatever follows it, such as an open cell editor) to its place
// once stored; a refused store keeps the row with its input.
TEST_F(GridInsertTest, ModelShowsAndStoresTheNewRow)
{
    SeglerTab& tab = editors->segler();
    // The model is built on the Segler view and the tab directly, with no page. layOut gives it
    // the tab's columns.
    EntryGridModel model(dm.Segler(), tab);
    model.layOut(tab.layout());
    testsupport::ModelCheck check(&model);
    ASSERT_EQ(model.rowCount(), 2);
    model.index(1, 0); // a row that stays where it is

    // newEntry adds an insert row at the end, row 2, and makes it current.
    ASSERT_TRUE(tab.newEntry());
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.isInsertRow(2));
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_EQ(cell(model, 1, "SNr"), QStringLiteral("30")) << "the stored row does not show the new one's input";
    const int nat = model.columnOf(QStringLiteral("Nat"));
    const int sail = model.columnOf(QStringLiteral("SNr"));
    EXPECT_TRUE(model.flags(model.index(2, sail)) & Qt::ItemIsEditable);

    // The persistent index follows the sail cell of the new row. Storing DEN 20 moves that row
    // from 2 to 1, between sails 10 and 30.
    const QPersistentModelIndex editing(model.index(2, sail));
    EXPECT_TRUE(model.setData(model.index(2, nat), QStringLiteral("den")));
    EXPECT_EQ(cell(model, 2, "Nat"), QStringLiteral("DEN")) << "upper case, as in the panel";
    EXPECT_TRUE(model.setData(editing, QStringLiteral("20")));
    EXPECT_EQ(countRows(store::TableId::Segler), 3) << "leaving the sail number stores the entry";
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_FALSE(model.isInsertRow(2));
    EXPECT_EQ(editing.row(), 1) << "the cell follows its row to the place of its key";
    EXPECT_EQ(cell(model, 1, "SNr"), QStringLiteral("20"));
    EXPECT_EQ(model.currentRow(), 1);

    // The same key again is refused: the row and its input stay, also when another row is chosen.
    ASSERT_TRUE(tab.newEntry());
    // Row 3 is the second insert row. DEN 20 now already exists, so storing it is refused.
    model.setData(model.index(3, nat), QStringLiteral("DEN"));
    model.setData(model.index(3, sail), QStringLiteral("20"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("bereits vorhanden")));
    // While the insert row is refused, a value for another row is rejected and that row stays
    // unchanged.
    EXPECT_FALSE(model.setData(model.index(0, model.columnOf(QStringLiteral("StmName"))), QStringLiteral("X")));
    EXPECT_TRUE(model.isInsertRow(3));
    EXPECT_EQ(model.currentRow(), 3);
    EXPECT_EQ(cell(model, 3, "SNr"), QStringLiteral("20"));
    EXPECT_EQ(cell(model, 0, "StmName"), QString());

    // Cancelling removes the insert row but leaves the three stored rows alone.
    tab.cancelEntry();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(countRows(store::TableId::Segler), 3);
}

// A race officer types new entries into the grid with the keyboard alone.
TEST_F(GridInsertTest, KeyboardTypesNewEntriesIntoTheGrid)
{
    SeglerPage* page = seglerPage();
    QTableView* grid = page->grid();
    EntryGridModel* model = page->model();
    const int nat = model->columnOf(QStringLiteral("Nat"));
    const int sail = model->columnOf(QStringLiteral("SNr"));
    const int yacht = model->columnOf(QStringLiteral("YachtName"));
    grid->setFocus();
    // The grid starts on the sail cell of the first row.
    grid->setCurrentIndex(model->index(0, sail));

    // Einfg starts a new entry in the last row, on its nationality.
    press(Qt::Key_Insert);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_TRUE(model->isInsertRow(2));
    EXPECT_EQ(grid->currentIndex(), model->index(2, nat));
    EXPECT_TRUE(gridHas(grid));
    keys(QStringLiteral("DEN"));
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex(), model->index(2, sail));
    EXPECT_EQ(cell(*model, 2, "Nat"), QStringLiteral("DEN")) << "typing replaces the nationality taken over";
    // Tab from the sail number stores DEN 20. The row moves to 1, between 10 and 30, and the
    // cursor goes to that row's yacht column.
    keys(QStringLiteral("20"));
    press(Qt::Key_Tab);
    ASSERT_EQ(countRows(store::TableId::Segler), 3) << "leaving the sail number stores the entry";
    EXPECT_EQ(cell(*model, 1, "Nat") + cell(*model, 1, "SNr"), QStringLiteral("DEN20"));
    EXPECT_EQ(grid->currentIndex(), model->index(1, yacht)) << "typing goes on in the stored row";
    keys(QStringLiteral("Flipper"));
    // Return commits the yacht name to the stored row.
    press(Qt::Key_Return);
    EXPECT_EQ(cell(*model, 1, "YachtName"), QStringLiteral("Flipper"));

    // Moving below the last row starts the next entry; the same key is refused and the row stays
    // with its input on the sail number, also when the user tries to leave it.
    grid->setCurrentIndex(model->index(2, yacht));
    press(Qt::Key_Down);
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex(), model->index(3, nat));
    keys(QStringLiteral("DEN"));
    press(Qt::Key_Tab);
    keys(QStringLiteral("20"));
    // DEN 20 is refused, and the cursor stays on the sail number of row 3.
    press(Qt::Key_Tab);
    EXPECT_TRUE(prompter.saw(QStringLiteral("bereits vorhanden")));
    EXPECT_EQ(grid->currentIndex(), model->index(3, sail));
    prompter.clear();
    // Leaving with Up repeats the refusal. The row, its input and the cursor all stay.
    press(Qt::Key_Up);
    EXPECT_TRUE(prompter.saw(QStringLiteral("bereits vorhanden")));
    EXPECT_TRUE(model->isInsertRow(3));
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(cell(*model, 3, "SNr"), QStringLiteral("20"));

    // A new sail number stores it; Esc on a fresh row drops it again.
    keys(QStringLiteral("21"));
    press(Qt::Key_Tab);
    EXPECT_EQ(countRows(store::TableId::Segler), 4);
    press(Qt::Key_Insert);
    EXPECT_EQ(model->rowCount(), 5);
    // Escape on an untouched new row removes it without storing anything.
    press(Qt::Key_Escape);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(countRows(store::TableId::Segler), 4);
}

// The grid's commands need an entry: they wake with the first stored one and sleep again without;
// an empty grid offers single selection only, and closed entries nothing.
TEST_F(EntryPagesTest, CommandsFollowTheFirstAndLastEntry)
{
    addClasses();
    SeglerPage* page = seglerPage();
    const auto enabledButtons = [&] {
        QStringList names;
        // mid(6) strips the "TBtnSe" prefix. The expected strings below therefore list only the
        // rest of each name.
        for (const char* name : {"TBtnSeSearch", "TBtnSeEdit", "TBtnSeSingleSelect", "TBtnSeMultiSelect",
                                 "TBtnSeDelMarked", "TBtnSeDelAll"})
            if (child<QToolButton>(page, name)->isEnabled())
                names << QString::fromLatin1(name).mid(6);
        return names.join(u' ').toStdString();
    };
    child<QLineEdit>(page, "Ed2KlNr")->setFocus();
    // Choosing class 1 with no entries leaves only single selection enabled.
    field(QStringLiteral("1"));
    EXPECT_EQ(enabledButtons(), "SingleSelect");
    press(Qt::Key_Insert);
    EXPECT_EQ(enabledButtons(), "SingleSelect") << "a new entry not yet stored";
    field(QStringLiteral("GER"));
    field(QStringLiteral("7"));
    ASSERT_EQ(countRows(store::TableId::Segler), 1);
    EXPECT_EQ(enabledButtons(), "Search Edit SingleSelect MultiSelect DelMarked DelAll");
    press(Qt::Key_Insert);
    // An unsaved new row cannot be marked, so the marked-delete command is off while it exists.
    EXPECT_EQ(enabledButtons(), "Search Edit SingleSelect MultiSelect DelAll") << "a new entry is not marked";
    press(Qt::Key_Escape);
    EXPECT_EQ(enabledButtons(), "Search Edit SingleSelect MultiSelect DelMarked DelAll");
    prompter.queue(platform::Answer::Yes);
    // Deleting the only entry returns the commands to the empty-grid state.
    child<QPushButton>(page, "NavSeDelete")->click();
    ASSERT_EQ(countRows(store::TableId::Segler), 0);
    EXPECT_EQ(enabledButtons(), "SingleSelect");

    // Once the Segler views are closed, even single selection is disabled.
    dm.closeViews(store::TableId::Segler);
    EXPECT_EQ(enabledButtons(), "") << "closing the regatta puts the commands to sleep";
}

TEST_F(EntryPagesTest, MultiClassWindowKeepsSecondaryClassesOutOfResults)
{
    addClasses();
    // The presenter works on the class settings and is opened for choosing result classes.
    workspace::MultiClassPresenter dialog(dm.classSettings());
    dialog.open(workspace::MultiClassPresenter::Purpose::Results);
    workspace::ui::MultiClassWindow window;
    // The single-shot timer fires once events are processed, which happens while run shows the
    // window. The lambda then acts as the user and ends the run with OK.
    QTimer::singleShot(0, &window, [&window] {
        saveScreenshot(&window, QStringLiteral("mehrere-klassen"));
        expectTidy(&window);
        // Boxes 4 and 5 are expected to be disabled when choosing classes for results.
        EXPECT_FALSE(window.box(4)->isEnabled());
        EXPECT_FALSE(window.box(5)->isEnabled());
        window.box(1)->setChecked(true);
        window.box(3)->setChecked(true);
        window.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    });
    const auto chosen = window.run(dialog);
    ASSERT_TRUE(chosen.has_value());
    // The chosen classes come back as "1, 3", and class 3 is marked for results.
    EXPECT_EQ(*chosen, QStringLiteral("1, 3"));
    EXPECT_TRUE(dm.classSettings()[3].chosenForResults);

    // In protocol mode, box 2 is checked but the dialog is cancelled. run returns no value and
    // class 2 stays unchosen.
    dialog.open(workspace::MultiClassPresenter::Purpose::Protocol);
    QTimer::singleShot(0, &window, [&window] {
        window.box(2)->setChecked(true);
        window.findChild<QPushButton*>(QStringLiteral("BtnAbbrechen"))->click();
    });
    EXPECT_FALSE(window.run(dialog).has_value());
    EXPECT_FALSE(dm.classSettings()[2].chosenForProtocol);
}

// The pages at the smallest supported screen and a larger one, with every field the options and
// classes can show: no caption cut off, no controls on top of each other.
TEST_F(EntryPagesTest, PagesAreTidyAtTheSmallestScreen)
{
    addClasses();
    // Two more classes, so that the layouts show more crew rows and other scoring types.
    addClassRow(5, "P", "6", "G", "Z");
    addClassRow(6, "P", "2", "I", "Z");
    // Every listed option is switched on, so that each optional field is present.
    for (const char* option : {"Schiedsrichter", "ResB5", "IndYstK", "MeldeKarte", "SegelAnw", "CheckIn", "JGLang"})
        setOption(option, true);
    setOption("KombiWert", 5);
    View& k = dm.Klass();
    k.first();
    k.edit();
    k.setValue(QStringLiteral("Jahrgang"), true);
    k.setValue(QStringLiteral("GR_Wert"), true);
    // Class 1 gets birth years, GR_Wert and one reserve, which adds their fields as well.
    k.setValue(QStringLiteral("ReserveS"), 1);
    k.post();
    dm.classSettings().load(dm.Klass());
    editors->segler().groupOpened();
    editors->klassen().groupOpened();
    // 1024 x 580 is what the main window leaves the page on a screen of 1024 x 768.
    for (const QSize size : {QSize(1024, 580), QSize(1024, 768), QSize(1400, 1000)}) {
        SCOPED_TRACE(size.height());
        KlassenPage* klassen = klassenPage(size);
        klassen->grid()->selectRow(0);
        expectTidy(klassen);
        saveScreenshot(klassen, QStringLiteral("klassen-%1x%2").arg(size.width()).arg(size.height()));
        SeglerPage* segler = seglerPage(size);
        child<QLineEdit>(segler, "Ed2KlNr")->setFocus();
        // "A" chooses all classes. The crew rows are expected to be 6, the largest third argument
        // given to addClassRow.
        field(QStringLiteral("A"));
        EXPECT_EQ(editors->segler().layout().crewRows, 6);
        expectTidy(segler);
        saveScreenshot(segler, QStringLiteral("segler-%1x%2").arg(size.width()).arg(size.height()));
        // Both pages are destroyed before the next size creates new ones.
        shown.clear();
    }
}

} // namespace
