/*
 * Drives the Finale tab of the main window through a whole final: it plans the final with the plan
 * check box and the spin-box edits, takes the boats over into the final classes, and locks the
 * plan once the final race is scored on the Wertung tab. The fixture builds the championship in
 * the data module, reloads the class settings and the optional tabs, and opens the Finale page.
 * The single test runs in order, and each step depends on the state the one before left. The
 * prompter fake records every message and answers queued confirmations.
 */
#include "scoring/ui/FinalePage.h"

#include "MainFormFixture.h"
#include "RegattaBuilder.h"
#include "scoring/FinaleTab.h"
#include "scoring/WertungTab.h"
#include "shell/ui/WorkspaceView.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace shell;
using scoring::FinalEdit;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The Finale tab in the main window on a saved championship of 25 boats after six races:
// class 1 the qualification, 2 the final, 3 and 4 the fleet groups, 5 and 6 the overall results,
// 9 a class with group scoring (so that the Gruppen tab is shown).
class FinalePageTest : public shelltest::MainFormFixture {
protected:
    void SetUp() override
    {
        savedGroup();
        store::DataModule& dm = shell.dataModule();
        scoring::test::RegattaBuilder build(dm);
        const scoring::test::Fields mark{{"ReserveB", true}};
        // Only the qualification class gets a Gewert_Wf status string; the others carry just the
        // ReserveB mark.
        build.addClass(1, s("Quali"), {{"ReserveB", true}, {"Gewert_Wf", s("111111000000000")}});
        build.addClass(2, s("Finale"), mark);
        build.addClass(3, s("Flotte 1"), mark);
        build.addClass(4, s("Flotte 2"), mark);
        build.addClass(5, s("Flotte gesamt"), {{"ReserveB", true}, {"Kl_Art", s("S")}});
        build.addClass(6, s("Gesamt"), {{"ReserveB", true}, {"Kl_Art", s("S")}});
        build.addClass(9, s("Gruppen"), {{"GR_Wert", true}});
        const char* names[] = {"Albers", "Brandt", "Claussen", "Dierks", "Ehlers"};
        for (int i = 0; i < 25; ++i) {
            // Because 7 and 25 share no factor, i = 0..24 gives each rank 1..25 exactly once: i =
            // 0 gives 1, i = 1 gives 8, and i = 18 gives 126 % 25 + 1 = 2. So byRank ends with one
            // key per rank.
            const int rank = (i * 7) % 25 + 1;
            const QString key = build.addEntry(QString::number(1200 + i), s("GER"), 1,
                                               {{"GesamtRg", rank},
                                                {"StmName", s(names[i % 5])},
                                                {"StmVName", s("Kim")},
                                                {"StmClub", s("SVK")},
                                                {"QualRg", i + 1}});
            byRank[rank] = key;
            // Every boat gets the same place in each of the six races as its overall rank.
            for (int r = 1; r <= 6; ++r)
                build.addResult(key, r, {{"GesegRang", QString::number(rank)}, {"WfPkt", s("1,0 ")}});
        }
        // The classes were written straight into the tables, so the class settings are reloaded
        // from Klass before the workspace decides which optional tabs to show.
        dm.classSettings().load(dm.Klass());
        shell.workspace().updateOptionalTabs();
        // The window must be active for setFocus and the key clicks in type() to reach the spin
        // boxes.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ui::WorkspaceView& workspace = form->workspaceView();
        workspace.requestTab(TabId::Finale);
        ASSERT_EQ(shell.workspace().current(), TabId::Finale);
        page = qobject_cast<scoring::ui::FinalePage*>(workspace.page(TabId::Finale));
        ASSERT_NE(page, nullptr);
    }

    // qobject_cast yields null when the edit is not a spin box.
    auto* spin(FinalEdit edit) { return qobject_cast<QAbstractSpinBox*>(page->edit(edit)); }

    // Types a number into an edit and leaves it with the Tab key.
    void type(FinalEdit edit, const char* text)
    {
        QAbstractSpinBox* box = spin(edit);
        box->setFocus();
        // Selecting first makes the typed digits replace the old value, so typing "10" after "8"
        // gives 10 rather than 810.
        box->selectAll();
        QTest::keyClicks(box, s(text));
        // Leaving with Tab runs the edit's exit check, which is where a value like 16 is refused.
        QTest::keyClick(box, Qt::Key_Tab);
    }

    QString gridCell(int row, int column) const { return form->finale().grid().cell(row, column); }

    scoring::ui::FinalePage* page = nullptr;
    // Maps overall rank to entry key; it is used later to give the ten best boats a result in race
    // 7.
    std::map<int, QString> byRank;
};

TEST_F(FinalePageTest, PlansTakesOverAndLocksTheFinalByKeyboardAndClicks)
{
    // Until planning is confirmed, the edits, the take-over button and the fleet box stay
    // disabled, while the grid already lists all 25 boats.
    EXPECT_FALSE(spin(FinalEdit::Race)->isEnabled());
    EXPECT_FALSE(page->takeOverButton()->isEnabled());
    EXPECT_FALSE(page->fleetBox()->isEnabled());
    EXPECT_EQ(page->grid()->model()->rowCount(), 25);
    EXPECT_EQ(page->grid()->model()->headerData(2, Qt::Horizontal).toString(), s("St\u00b4mann-Name"));
    EXPECT_EQ(gridCell(0, scoring::FinaleGridModel::Rang), s("1"));
    screenshot("finale-1-not-planned");

    // Planning: the confirmation, then the edits open.
    prompter.queue(platform::Answer::Yes);
    // The click lands near the left edge, where the indicator sits; the queued Yes answers the
    // confirmation.
    QTest::mouseClick(page->planBox(), Qt::LeftButton, {}, QPoint(8, page->planBox()->height() / 2));
    ASSERT_TRUE(page->planBox()->isChecked());
    EXPECT_TRUE(prompter.texts().last().startsWith(s("WICHTIG!")));
    EXPECT_TRUE(spin(FinalEdit::Race)->isEnabled());
    // The second fleet edit stays disabled until the group count is 2.
    EXPECT_FALSE(spin(FinalEdit::Fleet2)->isEnabled());

    type(FinalEdit::Race, "7");
    type(FinalEdit::Boats, "8");
    // A boat count of 8 draws a message; 10 is then typed over it.
    EXPECT_TRUE(prompter.texts().last().startsWith(s("Sie haben 8 Boote für das Finale geplant.")));
    type(FinalEdit::Boats, "10");
    type(FinalEdit::Groups, "2");
    EXPECT_TRUE(spin(FinalEdit::Fleet2)->isEnabled());
    // A number above 15 is refused; the edit is emptied and keeps the focus.
    prompter.clear();
    type(FinalEdit::FinalClass, "16");
    EXPECT_EQ(prompter.texts(), QStringList{s("Ungültige Klassennummer!\r1 bis 15 sind gültige Klassennummern.")});
    EXPECT_EQ(qobject_cast<QSpinBox*>(spin(FinalEdit::FinalClass))->value(), 0);
    EXPECT_TRUE(spin(FinalEdit::FinalClass)->hasFocus());
    type(FinalEdit::FinalClass, "2");
    type(FinalEdit::Fleet1, "3");
    type(FinalEdit::Fleet2, "4");
    type(FinalEdit::FleetOverall, "5");
    type(FinalEdit::Overall, "6");
    // Since the clear, the refusal of 16 was the only message; the valid entries added none.
    EXPECT_EQ(prompter.messages().size(), 1);
    ASSERT_TRUE(page->takeOverButton()->isEnabled());
    screenshot("finale-2-planned");

    // "Übernehmen": a copy of the group beside it, then the boats move into the final classes.
    prompter.clear();
    QTest::mouseClick(page->takeOverButton(), Qt::LeftButton);
    EXPECT_FALSE(page->takeOverButton()->isEnabled());
    // The copy is looked for in the fixture's folder by its name pattern, and exactly one must
    // have been written.
    const QStringList copies = QDir(dir.path()).entryList({s("Regatta_Quali_*.R04")});
    ASSERT_EQ(copies.size(), 1);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].contains(QDir(dir.path()).filePath(copies[0])));
    // Row 0 is expected in final class 2, and rows 10 and 11, past the ten final boats, in fleets
    // 3 and 4. Row 11 is also expected to carry the fleet overall class 5 in S2.
    EXPECT_EQ(gridCell(0, scoring::FinaleGridModel::P), s("2"));
    EXPECT_EQ(gridCell(10, scoring::FinaleGridModel::P), s("3"));
    EXPECT_EQ(gridCell(11, scoring::FinaleGridModel::P), s("4"));
    EXPECT_EQ(gridCell(11, scoring::FinaleGridModel::S2), s("5"));
    // The qualification class went into the settings and to every scoring run.
    EXPECT_EQ(shell.settings().qualificationClass(), 1);
    EXPECT_EQ(form->wertung().run().finalSeries().qualificationClass, 1);
    screenshot("finale-3-taken-over");

    // A caption click sorts the grid.
    QHeaderView* header = page->grid()->horizontalHeader();
    // Clicks 5 pixels into the caption of column 1, at the header's mid-height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(gridCell(0, scoring::FinaleGridModel::SegelNr), s("1200"));

    // The final race scored on the Wertung tab: the parameters are locked, the fleet-final box
    // opens and the Gruppen tab goes.
    ASSERT_TRUE(shell.workspace().isVisible(TabId::Gruppen));
    scoring::test::RegattaBuilder build(shell.dataModule());
    // Race 7 results are added only for ranks 1 to 10, the boats planned for the final.
    for (int rank = 1; rank <= 10; ++rank)
        build.addResult(byRank[rank], 7, {{"GesegRang", QString::number(rank)}});
    form->workspaceView().requestTab(TabId::Wertung);
    scoring::WertungTab& wertung = form->wertung();
    // Calling Change and then Exit mimics typing a class number and leaving the edit.
    wertung.EdWeKlNrChange(s("2"));
    wertung.EdWeKlNrExit();
    ASSERT_EQ(wertung.classNumber(), 2);
    // Marks race 7 for scoring; the status string check follows.
    wertung.ChBWeWfClick(7, true);
    EXPECT_EQ(wertung.statuses(), s("222222300000000"));
    prompter.clear();
    wertung.WeStartClick();
    // On failure the prompter texts are printed, to show why the run did not score.
    ASSERT_TRUE(wertung.lastRun() && wertung.lastRun()->scored())
        << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(shell.workspace().isVisible(TabId::Gruppen));
    form->workspaceView().requestTab(TabId::Finale);
    EXPECT_TRUE(page->fleetBox()->isEnabled());
    EXPECT_FALSE(spin(FinalEdit::Race)->isEnabled());
    EXPECT_FALSE(page->takeOverButton()->isEnabled());

    // Unchecking is refused with the information; the box stays checked.
    prompter.clear();
    // The same click as before, now expected to be refused.
    QTest::mouseClick(page->planBox(), Qt::LeftButton, {}, QPoint(8, page->planBox()->height() / 2));
    EXPECT_TRUE(page->planBox()->isChecked());
    EXPECT_TRUE(prompter.texts().last().startsWith(s("Die Finalwettfahrt wurde bereits gewertet!")));
    // The fleet box, by contrast, takes the click, and the planner stores the choice.
    QTest::mouseClick(page->fleetBox(), Qt::LeftButton, {}, QPoint(8, page->fleetBox()->height() / 2));
    EXPECT_TRUE(page->fleetBox()->isChecked());
    EXPECT_TRUE(form->finale().planner().stored().fleetFinalNotHeld);
    screenshot("finale-4-final-scored");
}

} // namespace
