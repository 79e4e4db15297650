/*
 * Drives the race protocol page and the start time window through real widgets: keys and clicks go
 * to named controls, and the test reads back the focus, the prompter's messages and the rows
 * stored in the Wf table. The fixture builds two classes, a ProtocolRules object and a
 * WfProtokollTab on top of it. Each page made by page() wraps that one tab, so the tab holds the
 * editing state and the page shows it. A class number has to be typed and its field left before
 * the tab reports ready.
 */
#include "EntryUiFixture.h"
#include "ModelCheck.h"
#include "entry/ProtocolRules.h"
#include "entry/StartTimeDialog.h"
#include "entry/WfProtokollTab.h"
#include "entry/ui/StartTimeWindow.h"
#include "entry/ui/WfProtokollPage.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTableView>

using namespace entry;
using store::View;

namespace {

class ProtocolPagesTest : public EntryUiFixture {
protected:
    void SetUp() override
    {
        EntryUiFixture::SetUp();
        // Classes 2 and 7 are the ones the tests choose; class 7 is the one whose page shows the
        // current fields in PageIsTidyWithEveryUnit.
        addClassRow(2, "P", "1", "K", "R");
        addClassRow(7, "P", "1", "S", "Z");
        rules = std::make_unique<ProtocolRules>(dm, prompter);
        // The tab is built on a reference to rules, so rules must exist first and outlive it.
        tab = std::make_unique<WfProtokollTab>(dm, prompter, *rules);
    }
    void TearDown() override
    {
        // The tab is released after the fixture's own teardown and before rules, the reverse of
        // the order SetUp built them in.
        EntryUiFixture::TearDown();
        tab.reset();
        rules.reset();
    }

    ui::WfProtokollPage* page(QSize size = {1024, 580})
    {
        // Every call makes a fresh page on the same tab; shown holds it, and
        // PageIsTidyWithEveryUnit clears shown between its two sizes.
        auto* p = new ui::WfProtokollPage(*tab, dm);
        shown.emplace_back(p);
        show(p, size);
        return p;
    }

    QString stored(const char* key, const char* field)
    {
        const store::Table& wf = dm.table(store::TableId::Wf);
        const auto id = wf.findKey({QString::fromLatin1(key)});
        return id ? wf.row(*id)->at(wf.def().fieldIndex(QString::fromLatin1(field))).toString()
                  : QStringLiteral("<none>");
    }

    std::unique_ptr<ProtocolRules> rules;
    std::unique_ptr<WfProtokollTab> tab;
};

} // namespace

TEST_F(ProtocolPagesTest, KeyboardRecordsAProtocol)
{
    // Wind option 3 puts the knots field next in Enter order after the times; course option 2
    // takes the length in sea miles, so 10,5 is stored as BahnLaenge 10,50 and as BahnL 10,5 ×
    // 1,852 = 19,45 km.
    setOption("Wind", QStringLiteral("3"));
    setOption("Bahn", QStringLiteral("2"));
    ui::WfProtokollPage* p = page();
    testsupport::ModelCheck check(p->grid()->model());
    p->findChild<QLineEdit*>(QStringLiteral("EdWfKlNr"))->setFocus();
    field(QStringLiteral("2"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(tab->isReady());
    EXPECT_EQ(focusName(), QStringLiteral("EdWfNr"));

    // The class has no protocol yet: typing starts one.
    field(QStringLiteral("3"));
    EXPECT_EQ(focusName(), QStringLiteral("ComboWfArt"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("EdStartDatum"));
    // Date and times are typed as bare digits and stored formatted: 120626 becomes 12.06.26, 1400
    // becomes 14:00, and the first finish and the end likewise.
    field(QStringLiteral("120626"));
    field(QStringLiteral("1400"));
    field(QStringLiteral("1530"));
    field(QStringLiteral("1610"));
    // The counts are for abandoned races only; the wind in knots comes next.
    EXPECT_EQ(focusName(), QStringLiteral("EdWfWindKn"));
    field(QStringLiteral("10"));
    field(QStringLiteral("W-NW"));
    // The expected mean speed follows from these entries: 10,5 over the 1:30 from start to first
    // finish gives 7,0.
    field(QStringLiteral("10,5"));
    EXPECT_EQ(focusName(), QStringLiteral("MemoWfBemerk"));
    keys(QStringLiteral("Drehender Wind"));
    // Ctrl+Return stores the protocol under 0203G1, built from class 02, race 03 and G1 for a
    // valid race.
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(tab->isEditing());
    struct Expected {
        const char* field;
        const char* value;
    } expected[] = {{"KlNr", "2"},
                    {"WfNr", "3"},
                    {"WfArt", "Gültige Wf"},
                    {"StartDatum", "12.06.26"},
                    {"WfStart", "14:00"},
                    {"ZielErster", "15:30"},
                    {"WfEnde", "16:10"},
                    {"WindStKn", "10"},
                    {"WindStaerke", "3"},
                    {"WindSt", "5"},
                    {"WindRichtung", "W-NW"},
                    {"BahnLaenge", "10,50"},
                    {"BahnL", "19,45"},
                    {"MGeschw", "7,0"},
                    {"WfBemerkung", "Drehender Wind"}};
    // Each value is read from the stored row, not from the page.
    for (const Expected& e : expected)
        EXPECT_EQ(stored("0203G1", e.field), QString::fromUtf8(e.value)) << e.field;
    EXPECT_EQ(p->grid()->model()->rowCount(), 1);

    // A start time out of range is refused where it is typed.
    p->grid()->setFocus();
    auto* start = p->findChild<QLineEdit*>(QStringLiteral("EdWfStart"));
    // The grid takes the focus first so the start field gains it afresh by Tab; selectAll makes
    // the typed 2500 replace 14:00.
    start->setFocus(Qt::TabFocusReason);
    start->selectAll();
    QCoreApplication::processEvents();
    keys(QStringLiteral("2500"));
    enter();
    // Exactly one message: hour 25 is refused on Enter and the focus stays on the start field.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.saw(QStringLiteral("Bitte Stunden 00 bis 23 und Minuten 00 bis 59 eingeben!")));
    EXPECT_EQ(focusName(), QStringLiteral("EdWfStart"));
    // Cancel drops the refused edit, so the stored start time is still 14:00.
    p->findChild<QPushButton*>(QStringLiteral("NavWfCancel"))->click();
    EXPECT_EQ(stored("0203G1", "WfStart"), QStringLiteral("14:00"));
}

// The page at the smallest screen and a larger one with every field a class can show.
// Deleting a protocol takes exactly its row out of the grid, the last row too.
TEST_F(ProtocolPagesTest, DeletingTheLastProtocolKeepsTheGrid)
{
    store::Table& wf = dm.table(store::TableId::Wf);
    // Three protocols of class 2 go straight into the table; the race number is cut from the key,
    // e.g. "0203G1".mid(2, 2) gives "03".
    for (const char* key : {"0201G1", "0202G1", "0203G1"}) {
        store::Row row(static_cast<size_t>(wf.def().fieldCount()));
        row[0] = QString::fromLatin1(key);
        row[static_cast<size_t>(wf.def().fieldIndex(QStringLiteral("KlNr")))] = QStringLiteral("2");
        row[static_cast<size_t>(wf.def().fieldIndex(QStringLiteral("WfNr")))] = QString::fromLatin1(key).mid(2, 2);
        wf.insert(row);
    }
    ui::WfProtokollPage* p = page();
    testsupport::ModelCheck check(p->grid()->model());
    p->findChild<QLineEdit*>(QStringLiteral("EdWfKlNr"))->setFocus();
    field(QStringLiteral("2"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(tab->isReady());
    QTableView* grid = p->grid();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    grid->setFocus();
    // Selecting row 2 makes the last protocol current in the Wf view, as the next check confirms.
    grid->selectRow(2);
    ASSERT_EQ(dm.Wf().text(QStringLiteral("KlWf")), QStringLiteral("0203G1"));
    // The delete asks for confirmation; the queued Yes answers it.
    prompter.queue(platform::Answer::Yes);
    p->findChild<QPushButton*>(QStringLiteral("NavWfDelete"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(wf.rowCount(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // With the last row gone, the current row moves to the new last row, index 1, which is 0202G1.
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(dm.Wf().text(QStringLiteral("KlWf")), QStringLiteral("0202G1"));
}

TEST_F(ProtocolPagesTest, PageIsTidyWithEveryUnit)
{
    setOption("Wind", QStringLiteral("1"));
    setOption("Bahn", QStringLiteral("1"));
    // The factor is set before any page is built, so each page's spin box shows 0,85 as 0.85.
    tab->setCurrentFactor(QStringLiteral("0,85"));
    for (const QSize size : {QSize(1024, 580), QSize(1400, 1000)}) {
        SCOPED_TRACE(size.height());
        ui::WfProtokollPage* p = page(size);
        // The class is chosen through the tab's handlers rather than by keys, then an abandoned
        // protocol of race 1 is started so that the unit fields and the counts are laid out.
        tab->EdWfKlNrChange(QStringLiteral("7"));
        tab->EdWfKlNrExit();
        ASSERT_TRUE(tab->isReady());
        tab->insertProtocol();
        tab->fieldChange(WfProtokollTab::Field::EdWfNr, QStringLiteral("1"));
        tab->fieldExit(WfProtokollTab::Field::EdWfNr);
        tab->fieldChange(WfProtokollTab::Field::ComboWfArt, WfProtokollTab::kAbandoned);
        QCoreApplication::processEvents();
        // Wind option 1 and course option 1 show the m/s and km fields and hide Bft, knots and sea
        // miles; class 7 adds the current and its factor.
        for (const char* name : {"EdWfWnd", "EdWfBhn", "EdWfStrom", "EdWfStromFaktor", "EdWfGemeld"})
            EXPECT_TRUE(p->findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(p)) << name;
        for (const char* name : {"EdWfWind", "EdWfWindKn", "EdWfBahn"})
            EXPECT_FALSE(p->findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(p)) << name;
        EXPECT_TRUE(p->findChild<QWidget*>(QStringLiteral("EdWfGemeld"))->isEnabled());
        EXPECT_DOUBLE_EQ(p->findChild<QDoubleSpinBox*>(QStringLiteral("EdWfStromFaktor"))->value(), 0.85);
        expectTidy(p);
        saveScreenshot(p, QStringLiteral("wfprotokoll-%1x%2").arg(size.width()).arg(size.height()));
        // Cancelling frees the tab for the next size; clearing shown drops this page before the
        // next is made.
        tab->cancelProtocol();
        shown.clear();
    }
}

TEST_F(ProtocolPagesTest, StartTimeWindowTakesTheTypedOffsets)
{
    addClassRow(3, "P", "1", "Y", "U");
    StartTimeDialog dialog(dm, prompter);
    dialog.open(2);
    ui::StartTimeWindow window(dialog, false);
    window.load();
    show(&window, {});
    expectTidy(&window);
    saveScreenshot(&window, QStringLiteral("startzeit"));
    EXPECT_FALSE(window.field(2)->isEnabled()); // a rank class
    EXPECT_TRUE(window.field(7)->isEnabled());
    EXPECT_EQ(window.field(7)->displayText(), QStringLiteral("00:00:00"));
    EXPECT_EQ(focusName(), QStringLiteral("EdStartZt3"));
    window.field(3)->selectAll();
    // Six digits fill hours, minutes and seconds, as 001500 later reads back as 00:15:00.
    keys(QStringLiteral("250000"));
    window.field(7)->setFocus();
    window.field(7)->selectAll();
    keys(QStringLiteral("001500"));

    // A clock time past 23 hours keeps the dialog open on its field.
    window.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    QCoreApplication::processEvents();
    // Hour 25 keeps the window open with its message; OK is pressed again after 13 is typed.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(prompter.saw(QStringLiteral("Für die Startzeit darf die Stundenzahl max. 23 sein.")));
    window.field(3)->selectAll();
    keys(QStringLiteral("130000"));
    window.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);

    View& k = dm.Klass();
    ASSERT_TRUE(k.locate(QStringLiteral("KlNr"), 7));
    // The stored StartZeit text is read back through startValue for each class.
    EXPECT_EQ(StartTimeDialog::startValue(k.text(QStringLiteral("StartZeit")), 2), QStringLiteral("00:15:00"));
    ASSERT_TRUE(k.locate(QStringLiteral("KlNr"), 3));
    EXPECT_EQ(StartTimeDialog::startValue(k.text(QStringLiteral("StartZeit")), 2), QStringLiteral("13:00:00"));
}
