/*
 * Drives the club and boat lookup windows, the new-club and new-boat windows and the address
 * window with real keystrokes and clicks, through the fixture's show, press, field, keys and enter
 * helpers. Each window wraps a search or dialog object built over the fixture's data module. A
 * search reports its choice through the LookupTarget callbacks, which record into written,
 * writtenNumber and stores. The tests check those values, the row counts of the master tables,
 * which control holds focus and the prompter's messages, and they save a screenshot of each
 * window.
 */
#include "EntryUiFixture.h"
#include "entry/AddressDialog.h"
#include "entry/BoatSearch.h"
#include "entry/ClubSearch.h"
#include "entry/ui/AddressWindow.h"
#include "entry/ui/BoatSearchWindow.h"
#include "entry/ui/ClubSearchWindow.h"
#include "entry/ui/EntryPanelView.h"
#include "entry/ui/NewBoatWindow.h"
#include "entry/ui/NewClubWindow.h"
#include "entry/ui/SeglerPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace entry;
using store::View;

namespace {

class LookupWindowsTest : public EntryUiFixture {
protected:
    // Three clubs in alphabetical order and three boat types give the lists known contents. Pirat
    // is the one boat type added with an empty active flag, so it is listed only when inactive
    // types are included.
    void SetUp() override
    {
        EntryUiFixture::SetUp();
        openMastersWithRules();
        addClub("ABC", "A001", "Alpha Bootsclub");
        addClub("SCN", "N001", "Segelclub Nord");
        addClub("YCW", "W042", "Yachtclub West");
        addBoat("Laser", 114, "x");
        addBoat("Pirat", 110, "");
        addBoat("Zugvogel", 105, "x");
        // The callbacks stand in for the entry a search writes back to: write receives the chosen
        // name and its number, and store counts how often storing was asked for.
        target.write = [this](const QString& name, const QString& number) {
            written = name;
            writtenNumber = number;
        };
        target.store = [this] { ++stores; };
    }

    // Finds a child widget by its object name; Qt's findChild gives null when nothing matches.
    template <typename T> static T* child(QWidget* parent, const char* name)
    {
        return parent->findChild<T*>(QString::fromLatin1(name));
    }

    LookupTarget target;
    // Starts as a marker text, so a test can tell an explicit empty write, as on closing or
    // cancelling, from no write at all.
    QString written = QStringLiteral("<nichts>");
    QString writtenNumber;
    int stores = 0;
};

TEST_F(LookupWindowsTest, ClubListStartsAtTheTypedClubAndChoosesWithEnter)
{
    ClubSearch search(dm, prompter, target, QStringLiteral("s"), false);
    entry::ui::ClubSearchWindow window(search);
    show(&window, QSize());
    expectTidy(&window);
    QTreeWidget* list = window.list();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Segelclub suchen ..."));
    // The search text 's' makes the list start on the first club beginning with it, regardless of
    // case.
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("SCN"));
    EXPECT_EQ(focused(), list);
    saveScreenshot(&window, QStringLiteral("clubliste"));
    // Down moves from SCN to YCW. Return picks it, writes its abbreviation and DSV number, stores
    // once and accepts the dialog.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(written, QStringLiteral("YCW"));
    EXPECT_EQ(writtenNumber, QStringLiteral("W042"));
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(LookupWindowsTest, ClosingTheClubListClearsThePersonsClub)
{
    ClubSearch search(dm, prompter, target, QStringLiteral("XYZ"), false);
    entry::ui::ClubSearchWindow window(search);
    show(&window, QSize());
    expectTidy(&window);
    // XYZ matches no club; closing without a choice writes an empty club and never calls store.
    child<QPushButton>(&window, "BtnSchliessen")->click();
    EXPECT_EQ(written, QString());
    EXPECT_EQ(stores, 0);
}

TEST_F(LookupWindowsTest, NewClubIsStoredOnceAndADuplicateKeepsTheWindowOpen)
{
    ClubSearch search(dm, prompter, target, QString(), false);
    entry::ui::NewClubWindow window(search);
    show(&window, QSize());
    expectTidy(&window);
    EXPECT_EQ(focusName(), QStringLiteral("EdClub"));
    saveScreenshot(&window, QStringLiteral("neuer-club"));
    // Each field call fills the focused control and focus then moves on, so the second one lands
    // in EdDSVNr. There the number typed in lower case shows in upper case.
    field(QStringLiteral("SCN"));
    field(QStringLiteral("n001"));
    EXPECT_EQ(child<QLineEdit>(&window, "EdDSVNr")->text(), QStringLiteral("N001")) << "upper case";
    // SCN with N001 already exists, so saving is refused with a message, the window stays open and
    // the club table keeps its three rows.
    child<QPushButton>(&window, "BtnSpeichern")->click();
    EXPECT_TRUE(prompter.saw(QStringLiteral("existiert bereits!")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(countRows(store::TableId::Clubs), 3);

    // With a different number and name the same abbreviation saves. The window closes, a fourth
    // row exists and the target gets SCN with N002.
    child<QLineEdit>(&window, "EdDSVNr")->setText(QStringLiteral("N002"));
    child<QLineEdit>(&window, "EdClubName")->setText(QStringLiteral("Segelclub Nordost"));
    child<QPushButton>(&window, "BtnSpeichern")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(countRows(store::TableId::Clubs), 4);
    EXPECT_EQ(written, QStringLiteral("SCN"));
    EXPECT_EQ(writtenNumber, QStringLiteral("N002"));
    EXPECT_TRUE(search.isDone());
}

TEST_F(LookupWindowsTest, CancellingTheNewClubSaysSoAndClearsTheClub)
{
    ClubSearch search(dm, prompter, target, QString(), false);
    entry::ui::NewClubWindow window(search);
    show(&window, QSize());
    expectTidy(&window);
    keys(QStringLiteral("KYC"));
    // Cancelling after typing an abbreviation reports that it was not stored, writes an empty club
    // and adds no row.
    child<QPushButton>(&window, "BtnAbbrechen")->click();
    EXPECT_TRUE(prompter.saw(QStringLiteral("Der Club  \"KYC\"  wurde  n i c h t  gespeichert!")));
    EXPECT_EQ(written, QString());
    EXPECT_EQ(countRows(store::TableId::Clubs), 3);
}

TEST_F(LookupWindowsTest, BoatListShowsInactiveTypesOnRequestAndActivatesTheChoice)
{
    BoatSearch search(dm, prompter, target, QStringLiteral("p"), false);
    entry::ui::BoatSearchWindow window(search);
    show(&window, QSize());
    expectTidy(&window);
    // With only active types listed, 'p' shows two entries; the checkbox adds the inactive Pirat
    // and makes it current.
    EXPECT_EQ(window.list()->topLevelItemCount(), 2) << "only active types at start";
    child<QCheckBox>(&window, "ChBNurAktive")->click();
    ASSERT_EQ(window.list()->topLevelItemCount(), 3);
    EXPECT_EQ(window.list()->currentItem()->text(0), QStringLiteral("Pirat"));
    saveScreenshot(&window, QStringLiteral("bootsliste"));
    window.list()->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(written, QStringLiteral("Pirat"));
    EXPECT_EQ(writtenNumber, QStringLiteral("110"));
    // Choosing an inactive type sets its Aktiv flag. The view is unfiltered first so the row can
    // be located whatever its flag.
    View& bo = dm.Bo();
    bo.setFiltered(false);
    ASSERT_TRUE(bo.locate(QStringLiteral("Boot"), QStringLiteral("Pirat")));
    EXPECT_EQ(bo.text(QStringLiteral("Aktiv")), QStringLiteral("x"));
}

TEST_F(LookupWindowsTest, NewBoatChecksTheYardstickWhenItIsLeft)
{
    BoatSearch search(dm, prompter, target, QString(), false);
    entry::ui::NewBoatWindow window(search);
    show(&window, QSize());
    expectTidy(&window);
    EXPECT_EQ(focusName(), QStringLiteral("EdBoot"));
    saveScreenshot(&window, QStringLiteral("neuer-bootstyp"));
    field(QStringLiteral("Conger"));
    struct Case {
        const char* yardstick;
        const char* message; // empty when accepted
    } cases[] = {{"1a", "nur als numerischen Wert"}, {"9", "zwei- oder dreistelligen"}, {"105", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yardstick);
        // Cleared so each case checks only the messages raised by its own input.
        prompter.clear();
        child<QLineEdit>(&window, "EdYst")->setFocus();
        child<QLineEdit>(&window, "EdYst")->clear();
        // The yardstick is checked as EdYst is left. A refused value is emptied and keeps focus
        // there; an accepted one moves focus on to EdAB.
        field(QString::fromLatin1(c.yardstick));
        if (*c.message) {
            EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)));
            EXPECT_EQ(focusName(), QStringLiteral("EdYst"));
            EXPECT_TRUE(child<QLineEdit>(&window, "EdYst")->text().isEmpty());
        } else {
            EXPECT_TRUE(prompter.messages().isEmpty());
            EXPECT_EQ(focusName(), QStringLiteral("EdAB"));
        }
    }
    // The accepted 105 stays in the field, so saving adds a fourth boat type and writes Conger
    // with 105.
    child<QPushButton>(&window, "BtnSpeichern")->click();
    EXPECT_EQ(countRows(store::TableId::Boote), 4);
    EXPECT_EQ(written, QStringLiteral("Conger"));
    EXPECT_EQ(writtenNumber, QStringLiteral("105"));
}

TEST_F(LookupWindowsTest, AddressWindowStoresOrDropsTheAddress)
{
    // A class row and a stored entry with sail number 7 give the Segler view a current row for the
    // address window to edit.
    addClassRow(1);
    editors->segler().Ed2KlNrExit(QStringLiteral("1"));
    editors->segler().newEntry();
    editors->segler().setText(QStringLiteral("EdSNr"), QStringLiteral("7"));
    ASSERT_TRUE(editors->segler().storeEntry());
    View& s = dm.Segler();
    // Runs first with cancel and then with OK on the same row. Cancel drops the typed street and
    // OK stores it; both leave the view out of edit mode.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        AddressDialog dialog(s);
        entry::ui::AddressWindow window(dialog, s.def());
        show(&window, QSize());
        expectTidy(&window);
        EXPECT_EQ(focusName(), QStringLiteral("EdStmName"));
        saveScreenshot(&window, QStringLiteral("adresse"));
        // Two Enter presses move focus from EdStmName past one field to EdStmStrasse.
        enter();
        enter();
        EXPECT_EQ(focusName(), QStringLiteral("EdStmStrasse"));
        keys(ok ? QStringLiteral("Hafenweg 1") : QStringLiteral("Irrweg 9"));
        child<QPushButton>(&window, ok ? "BtnOK" : "BtnAbbrechen")->click();
        EXPECT_FALSE(s.isEditing());
        EXPECT_EQ(s.text(QStringLiteral("StmStrasse")), ok ? QStringLiteral("Hafenweg 1") : QString());
    }
}

// The whole road from the panel: an unknown club opens the list as a modal window, the user picks
// a club with the keyboard, and the entry is stored with club and DSV number.
TEST_F(LookupWindowsTest, UnknownClubInThePanelOpensTheListModally)
{
    addClassRow(1, "P", "1");
    editors->segler().groupOpened();
    auto* page = createSeglerPage();
    shown.emplace_back(page);
    show(page);
    page->findChild<QLineEdit*>(QStringLiteral("Ed2KlNr"))->setFocus();
    field(QStringLiteral("1"));
    // Insert starts a new entry, and the next field call fills whichever control then has focus.
    press(Qt::Key_Insert);
    field(QStringLiteral("99"));
    page->panel()->control(QStringLiteral("EdStmClub"))->setFocus();
    // Y is no club abbreviation, so leaving the field opens the club list on the first match, YCW.
    keys(QStringLiteral("Y"));
    bool listShown = false;
    // The list runs as a modal dialog, so enter() below does not return until it closes. This
    // zero-delay timer fires inside that dialog's event loop, finds the active modal window,
    // checks it is the club list and presses Return in its tree to choose YCW.
    QTimer::singleShot(0, [&listShown] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        listShown = window->objectName() == QStringLiteral("TDlgClSuche");
        auto* list = window->findChild<QTreeWidget*>();
        EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("YCW"));
        QTest::keyClick(list, Qt::Key_Return);
    });
    enter();
    // Set only when the timer ran while the club list was the modal window, so a list that never
    // opened fails here.
    EXPECT_TRUE(listShown);
    View& s = dm.Segler();
    // Choosing the club also stores the entry. The view has left edit mode, and club and DSV
    // number are in the row and in the panel's DSV field.
    EXPECT_FALSE(s.isEditing());
    EXPECT_EQ(s.text(QStringLiteral("StmClub")), QStringLiteral("YCW"));
    EXPECT_EQ(s.text(QStringLiteral("StmDSV")), QStringLiteral("W042"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(page->panel()->control(QStringLiteral("EdStmDSV")))->text(),
              QStringLiteral("W042"));
}

} // namespace
