/*
 * Drives the Ergebnisse tab by keyboard for a class of twenty boats. The finishing order is
 * entered through the finish order window, two places are corrected in list input, and race 1 is
 * then scored on the Wertung tab to check points and total ranks. The helpers `type` and `key`
 * send keys to whichever widget has the focus, so each step relies on the page moving the focus as
 * a user would see it. `stored` reads the results table by entry key for race 1.
 */
#include "entry/ErgebnisseTab.h"

#include "MainFormFixture.h"
#include "ModelCheck.h"
#include "RegattaBuilder.h"
#include "entry/ViewTableModel.h"
#include "entry/ui/ErgebnissePage.h"
#include "entry/ui/FinishOrderWindow.h"
#include "platform/Clock.h"
#include "scoring/WertungTab.h"
#include "scoring/ui/WertungPage.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/WorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace shell;

namespace {

// Converts from UTF-8 so that literals match the widgets' texts.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A class of twenty boats on the Ergebnisse tab of the main window, driven by the keyboard.
class ErgebnisseTabTest : public shelltest::MainFormFixture {
protected:
    // Types into the control that has the focus, one key at a time, as a user does.
    static void type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QApplication::processEvents();
        }
    }
    static void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
        // A second pass also runs the work posted while the first pass handled the key, before the
        // test checks the focus or the data.
        QApplication::processEvents();
    }
    QString focusName() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    QString stored(const QString& key, const char* field)
    {
        const store::Table& t = shell.dataModule().table(store::TableId::Ergeb);
        // The key pairs an entry with race number 1, the only race this test fills.
        const auto id = t.findKey({key, 1});
        return id ? t.row(*id)->at(t.def().fieldIndex(s(field))).toString() : s("-");
    }
};

TEST_F(ErgebnisseTabTest, WholeRaceInFinishingOrderCorrectedAndScored)
{
    action("ActFileNew")->trigger();
    store::DataModule& dm = shell.dataModule();
    scoring::test::RegattaBuilder builder(dm);
    builder.addClass(1, s("Laser"));
    std::vector<QString> keys;
    // Sail numbers 101 to 120: `keys[i]` belongs to sail 101 + i, so `keys[0]` is 101, `keys[9]`
    // is 110 and `keys[19]` is 120.
    for (int i = 1; i <= 20; ++i)
        keys.push_back(builder.addEntry(QString::number(100 + i), s("GER"), 1,
                                        {{"StmName", s("Segler %1").arg(i)}, {"YachtName", s("Boot %1").arg(i)}}));
    // Reloads the class settings, because the builder wrote the class straight into the tables.
    dm.classSettings().load(dm.Klass());

    ui::WorkspaceView& workspace = form->workspaceView();
    workspace.requestTab(TabId::Ergebnisse);
    ASSERT_EQ(shell.workspace().current(), TabId::Ergebnisse);
    auto* page = qobject_cast<entry::ui::ErgebnissePage*>(workspace.page(TabId::Ergebnisse));
    ASSERT_NE(page, nullptr);
    testsupport::ModelCheck gridCheck(page->grid()->model());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    page->findChild<QLineEdit*>(s("EdEKlNr"))->setFocus();
    type(s("1"));
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), s("EdEWfNr"));
    type(s("1"));
    key(Qt::Key_Return);
    ASSERT_EQ(page->grid()->model()->rowCount(), 20);

    // Finishing order: 120, 119, ..., 101.
    action("ActErgZE")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(page->finishOrderWindow()->isVisible());
    // The grid starts empty in finishing-order mode and gains a row for each boat typed.
    EXPECT_EQ(page->grid()->model()->rowCount(), 0);
    page->findChild<QLineEdit*>(s("EdESNr"))->setFocus();
    for (int i = 20; i >= 1; --i) {
        type(QString::number(100 + i));
        key(Qt::Key_Return);
    }
    EXPECT_EQ(page->grid()->model()->rowCount(), 20);
    EXPECT_EQ(stored(keys[19], "GesegRang"), s("1"));
    EXPECT_EQ(stored(keys[0], "GesegRang"), s("20"));
    screenshot("main-ergebnisse-zieleinlauf");

    // Back to list input; two corrections: 101 finished second (inserted, the others move down),
    // and 110 gave up (DNF clears its place and closes the gap).
    action("ActErgListe")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(page->finishOrderWindow()->isVisible());
    page->findChild<QLineEdit*>(s("EdESNr"))->setFocus();
    type(s("101"));
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), s("EdERang"));
    // Two backspaces clear the "20" shown for 101 before its new place 2 is typed.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    type(s("2"));
    // Answered in the order asked: first whether it is a dead heat, then whether to insert.
    prompter.queue(platform::Answer::No);  // no dead heat
    prompter.queue(platform::Answer::Yes); // insert
    key(Qt::Key_Return);
    EXPECT_EQ(stored(keys[0], "GesegRang"), s("2"));
    EXPECT_EQ(stored(keys[19], "GesegRang"), s("1"));
    EXPECT_EQ(stored(keys[18], "GesegRang"), s("3"));
    EXPECT_EQ(focusName(), s("EdESNr"));

    type(s("110"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), s("EdEDNF"));
    type(s("dnf"));
    key(Qt::Key_Return);
    EXPECT_EQ(stored(keys[9], "DNF"), s("DNF"));
    EXPECT_EQ(stored(keys[9], "GesegRang"), QString());
    // 109 first finished 12th; the insertion at place 2 moved it to 13th, and taking out 110,
    // which stood before it, brought it back to 12th.
    EXPECT_EQ(stored(keys[8], "GesegRang"), s("12")); // was 13, behind the boat that gave up
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
    screenshot("main-ergebnisse");

    // Scoring on the Wertung tab.
    workspace.requestTab(TabId::Wertung);
    ASSERT_EQ(shell.workspace().current(), TabId::Wertung);
    auto* wertung = qobject_cast<scoring::ui::WertungPage*>(workspace.page(TabId::Wertung));
    ASSERT_NE(wertung, nullptr);
    wertung->classNumber()->setFocus();
    type(s("1"));
    key(Qt::Key_Tab);
    auto* race1 = wertung->findChild<QCheckBox*>(s("ChBWeWf1"));
    ASSERT_NE(race1, nullptr);
    race1->setFocus();
    // Space toggles the box, so it is pressed only when the race is not already chosen.
    if (!race1->isChecked())
        key(Qt::Key_Space);
    wertung->startButton()->setFocus();
    key(Qt::Key_Space);
    // On failure the prompter's texts are printed, showing why the scoring did not run.
    ASSERT_TRUE(form->wertung().lastRun().has_value()) << prompter.texts().join(s(" | ")).toStdString();
    // Low points: the places as sailed, the boat that gave up the number of entries plus one.
    EXPECT_EQ(stored(keys[19], "WfPkt").trimmed(), s("1,0"));
    EXPECT_EQ(stored(keys[0], "WfPkt").trimmed(), s("2,0"));
    EXPECT_EQ(stored(keys[1], "WfPkt").trimmed(), s("19,0")); // 102 finished 19th, then 20th, then 19th
    EXPECT_EQ(stored(keys[9], "WfPkt").trimmed(), s("21,0"));
    const store::Table& segler = dm.table(store::TableId::Segler);
    const auto total = [&](const QString& key) {
        return segler.row(*segler.findKey({key}))->at(segler.def().fieldIndex(s("GesamtRg"))).toInt();
    };
    EXPECT_EQ(total(keys[19]), 1);
    EXPECT_EQ(total(keys[0]), 2);
    // With one race scored, the boat that gave up has the most points and the last total rank of
    // the twenty.
    EXPECT_EQ(total(keys[9]), 20);
}

} // namespace
