/*
 * Tests the Gruppen page, which forms groups for a group scoring through a step-by-step wizard,
 * both alone and inside the main window. The fixture builds the page over its own GruppenTab and
 * replaces the wizard's runner with a non-modal GroupWizardDialog. A per-test drive function
 * operates that dialog by keyboard, and the runner records whether it was accepted and closed. The
 * wizard's warning setting is routed into a plain flag so tests can read it. The tests cover the
 * first split, a new split and the final runs in order, typing qualification ranks into the grid,
 * and the layout of every wizard step.
 */
#include "scoring/ui/GruppenPage.h"

#include "GroupFixture.h"
#include "MainFormFixture.h"
#include "WidgetChecks.h"
#include "scoring/groups/GruppenTab.h"
#include "scoring/ui/GroupWizardDialog.h"
#include "shell/ui/WorkspaceView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

namespace {

using scoring::GroupWizard;
using scoring::GruppenTab;
using W = GroupWizard;

void shot(QWidget& widget, const QString& name)
{
    // Screenshots are written only when LUVORA_SCREENSHOTS names a folder; otherwise the call does
    // nothing.
    const QString folder = qEnvironmentVariable("LUVORA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Pending paint and layout events run first, so the grab shows the current state.
    QApplication::processEvents();
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The Gruppen page at 1024 x 768 over a regatta of six boats in the group classes 1 and 2 with
// the overall class 3.
class GruppenPageTest : public scoring::test::GroupFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides dm, build and the classes used below.
        GroupFixture::SetUp();
        addGroupClasses();
        // Six boats; the first test's grid comment reads these as ranks 6 down to 1.
        addBoats({6, 5, 4, 3, 2, 1});
        for (int b = 0; b < 6; ++b)
            build.updateEntry(keys[b], {{"StmVName", QStringLiteral("Vorname")},
                                        {"StmClub", QStringLiteral("SCN")},
                                        {"Nat", QStringLiteral("GER")}});
        loadClasses();
        // The getter and setter of the hide-warning choice read and write warningHidden.
        tab.wizard().setWarningSetting([this] { return warningHidden; }, [this](bool hide) { warningHidden = hide; });
        tab.setWizardRunner([this](GroupWizard& w) {
            GroupWizardDialog dialog(w, &page);
            dialog.showStep();
            dialog.show();
            // An ASSERT inside a lambda returns only from the lambda, so a failure here leaves
            // finished false.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            if (drive)
                drive(dialog);
            // The dialog counts as finished only when it was accepted and is already closed, so a
            // dialog still open after drive has run fails the test.
            finished = dialog.result() == QDialog::Accepted && !dialog.isVisible();
        });
        // enter fills the grid from the data module before the page is shown.
        tab.enter();
        page.resize(1024, 768);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    using GroupWizardDialog = scoring::ui::GroupWizardDialog;

    // A key on whatever has the focus in the dialog.
    static void key(GroupWizardDialog& d, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Falls back to the dialog itself when nothing inside it has the focus.
        QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
        QTest::keyClick(target, k, modifiers);
    }
    void press(const char* button)
    {
        QPushButton* b = page.button(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        // A disabled button would ignore the key, so this is checked first; these ASSERTs end only
        // press, not the test.
        ASSERT_TRUE(b->isEnabled()) << button;
        b->setFocus();
        // Space on the focused button activates it by keyboard.
        QTest::keyClick(b, Qt::Key_Space);
    }
    // Race 1 sailed in the current split.
    void sailRace()
    {
        // One counter per group number; index 0 stays unused while every boat has PKl 1 or 2.
        int place[3] = {0, 0, 0};
        for (int b = 0; b < 6; ++b) {
            const int k = entry(b, "PKl").toInt();
            // Each boat takes the next place in its own group; with groups 2, 1, 1, 2, 2, 1 the
            // places come out 1, 1, 2, 2, 3, 3.
            build.addResult(keys[b], 1, {{"GesegRang", QString::number(++place[k])}, {"PKlGr", entry(b, "PKl")}});
        }
        build.updateClass(1, {{"Gewert_Wf", QStringLiteral("100000000000000")}});
        build.updateClass(2, {{"Gewert_Wf", QStringLiteral("100000000000000")}});
        build.updateClass(3, {{"Gewert_Wf", QStringLiteral("200000000000000")}});
        // Re-entering reloads the page so it sees the sailed race.
        tab.enter();
    }

    // tab is declared before page because page is built from it, and members are initialised in
    // declaration order.
    GruppenTab tab{dm, prompter, report};
    scoring::ui::GruppenPage page{tab};
    // Each test sets this before pressing a button; the runner calls it only when it is non-empty.
    std::function<void(GroupWizardDialog&)> drive;
    bool warningHidden = false;
    bool finished = false;
};

TEST_F(GruppenPageTest, theKeyboardRunsTheWizardFromTheFirstSplitToTheFinalRuns)
{
    QTableView* grid = page.grid();
    EXPECT_EQ(grid->model()->rowCount(), 6);
    // Before any race, the qualification column is shown, the rank column is hidden, and a new
    // split is not yet possible.
    EXPECT_FALSE(grid->isColumnHidden(scoring::GroupGridModel::Quali));
    EXPECT_TRUE(grid->isColumnHidden(scoring::GroupGridModel::Rang));
    EXPECT_FALSE(page.button(QStringLiteral("BtnGrNeu"))->isEnabled());
    shot(page, QStringLiteral("gruppen-vor-dem-start"));

    // First split: changing groups, two of them, automatic; one step back on the way.
    drive = [this](GroupWizardDialog& d) {
        EXPECT_EQ(tab.wizard().step(), W::KindStep);
        // The first step offers no way back.
        EXPECT_FALSE(d.backButton()->isEnabled());
        // Return triggers the default Next button.
        key(d, Qt::Key_Return);
        EXPECT_EQ(tab.wizard().step(), W::GroupsStep);
        // Tab from the number of groups reaches "Zurück".
        key(d, Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), d.backButton());
        key(d, Qt::Key_Space);
        EXPECT_EQ(tab.wizard().step(), W::KindStep);
        // Two Returns: back to the groups step, then on to the changing-way choice.
        key(d, Qt::Key_Return);
        key(d, Qt::Key_Return);
        EXPECT_EQ(tab.wizard().step(), W::ChangingWayStep);
        key(d, Qt::Key_Return);
        EXPECT_EQ(tab.wizard().step(), W::MeanderStep);
        // On the last step the Next button reads Beenden.
        EXPECT_EQ(d.nextButton()->text(), QStringLiteral("&Beenden"));
        key(d, Qt::Key_Return);
    };
    press("BtnAnfang");
    EXPECT_TRUE(finished);
    EXPECT_EQ(tab.settings().kind, scoring::groupkind::Changing);
    // Ranks 6 ... 1 down the grid: groups 2, 1, 1, 2, 2, 1.
    EXPECT_EQ(column("PKl"), texts({"2", "1", "1", "2", "2", "1"}));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Info über die Verwendung von Klassen:")));

    sailRace();
    // After a sailed race the first split can no longer be made, and the grid swaps Quali for
    // Rang.
    EXPECT_FALSE(page.button(QStringLiteral("BtnAnfang"))->isEnabled());
    EXPECT_TRUE(grid->isColumnHidden(scoring::GroupGridModel::Quali));
    EXPECT_FALSE(grid->isColumnHidden(scoring::GroupGridModel::Rang));

    // New split: the warning, its check box ticked, then the meander over the overall ranks.
    prompter.clear();
    drive = [this](GroupWizardDialog& d) {
        EXPECT_EQ(tab.wizard().step(), W::WarningStep);
        // The focus starts on the warning's check box, so Space ticks it and warningHidden becomes
        // true.
        key(d, Qt::Key_Space);
        key(d, Qt::Key_Return);
        EXPECT_EQ(tab.wizard().step(), W::NewMeanderStep);
        key(d, Qt::Key_Return);
    };
    press("BtnGrNeu");
    EXPECT_TRUE(finished);
    EXPECT_TRUE(warningHidden);
    EXPECT_EQ(classText(1, "Gewert_Wf"), QStringLiteral("200000000000000"));
    // The printed texts explain any unexpected message.
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QStringLiteral("\n")).toStdString();
    shot(page, QStringLiteral("gruppen-nach-neuer-gruppenbildung"));

    // Final runs: no warning any more; three boats in gold class 2, silver class 1.
    drive = [this](GroupWizardDialog& d) {
        EXPECT_EQ(tab.wizard().step(), W::FinalInfoStep);
        key(d, Qt::Key_Return);
        EXPECT_EQ(tab.wizard().step(), W::FinalClassesStep);
        // Ctrl+A selects the focused field's text so the typed digit replaces it, and Tab moves
        // on; this fills the gold class, the silver class and the gold count in that order.
        key(d, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.focusWidget(), QStringLiteral("2"));
        key(d, Qt::Key_Tab);
        key(d, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.focusWidget(), QStringLiteral("1"));
        key(d, Qt::Key_Tab);
        key(d, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.focusWidget(), QStringLiteral("3"));
        key(d, Qt::Key_Return);
    };
    press("BtnFinal");
    EXPECT_TRUE(finished);
    EXPECT_EQ(tab.settings().kind, scoring::groupkind::Final);
    EXPECT_EQ(tab.settings().goldClass, 2);
    EXPECT_EQ(tab.settings().silverClass, 1);
    EXPECT_EQ(tab.settings().goldCount, 3);
    // Exactly goldCount boats end in the gold class.
    EXPECT_EQ(column("PKl").count(QStringLiteral("2")), 3);
    shot(page, QStringLiteral("gruppen-finallaeufe"));

    // A click on the "Rang" caption sorts by the overall rank.
    grid->horizontalHeader()->sectionClicked(scoring::GroupGridModel::Rang);
    // Compares neighbouring rows pairwise, so the five comparisons prove the column is in
    // ascending order.
    for (int r = 1; r < 6; ++r)
        EXPECT_LE(grid->model()->index(r - 1, scoring::GroupGridModel::Rang).data().toInt(),
                  grid->model()->index(r, scoring::GroupGridModel::Rang).data().toInt());
}

// The qualification ranks are typed down the column: Enter stores the cell and goes to the next
// row (it stayed on the row, so each rank needed the mouse).
TEST_F(GruppenPageTest, enterStoresAQualificationRankAndGoesToTheNextRow)
{
    QTableView* grid = page.grid();
    const int quali = scoring::GroupGridModel::Quali;
    // Key clicks sent to QApplication::focusWidget need an active window.
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, quali));
    for (const char* rank : {"12", "17", "23"}) {
        // One key at a time to what has the focus: the first opens the cell's editor.
        for (const char* c = rank; *c; ++c) {
            // Each key goes to whatever has the focus at that moment, because the first key opens
            // an editor that takes the focus.
            QTest::keyClick(QApplication::focusWidget(), *c);
            QApplication::processEvents();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Three Enters moved the current cell from row 0 to row 3 in the same column.
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(grid->currentIndex().column(), quali);
    QStringList typed;
    for (int row = 0; row < 3; ++row)
        typed << grid->model()->index(row, quali).data().toString();
    EXPECT_EQ(typed, texts({"12", "17", "23"}));
    const QStringList stored = column("QualRg");
    // The check uses contains because the order of the entries need not match the grid rows.
    for (const char* rank : {"12", "17", "23"})
        EXPECT_TRUE(stored.contains(QString::fromLatin1(rank))) << rank << " written to its entry";
}

TEST_F(GruppenPageTest, everyStepOfTheWizardIsTidy)
{
    testsupport::expectTidy(&page);
    GroupWizard& w = tab.wizard();
    GroupWizardDialog dialog(w, &page);
    dialog.show();
    // Shows the current step, checks its layout and saves a screenshot named by the step number
    // padded to two digits, as in wizard-03-meander.
    const auto look = [&](const char* name) {
        SCOPED_TRACE(name);
        dialog.showStep();
        QApplication::processEvents();
        testsupport::expectTidy(&dialog);
        shot(dialog,
             QStringLiteral("wizard-%1-%2").arg(w.step(), 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(name)));
    };
    // Every path of the first split.
    const struct {
        bool fixed;
        bool manual;
        const char* name;
    } paths[] = {
        {false, false, "meander"}, {false, true, "manuell"}, {true, false, "bgry"}, {true, true, "bgry-manuell"}};
    for (const auto& p : paths) {
        ASSERT_TRUE(w.start(W::Purpose::FirstSplit));
        do {
            look(p.name);
            // The choices are set before next, since they pick the following step.
            w.choices().fixedGroups = p.fixed;
            w.choices().manual = p.manual;
            // The loop stops on the last step without finishing the wizard; cancel then ends it
            // before the next start.
            if (w.isLastStep())
                break;
            w.next();
        } while (w.outcome() == W::Outcome::Open);
        w.cancel();
    }
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QStringLiteral("\n")).toStdString();

    // A fixed split is made directly and a race is sailed, so the new-split and final-run wizards
    // have a split and a race to start from.
    ASSERT_TRUE(tab.splitter().splitFixed(tab.grid().rows(), 1));
    sailRace();
    for (const W::Purpose purpose : {W::Purpose::NewSplit, W::Purpose::FinalRuns}) {
        ASSERT_TRUE(w.start(purpose));
        while (true) {
            look(purpose == W::Purpose::NewSplit ? "neu" : "final");
            if (w.isLastStep())
                break;
            w.next();
        }
        w.cancel();
    }
}

// The tab in the main window: shown for a regatta with group classes.
class GruppenInMainForm : public shelltest::MainFormFixture {};

TEST_F(GruppenInMainForm, theTabShowsTheEntriesOfAGroupScoring)
{
    savedGroup();
    store::DataModule& dm = shell.dataModule();
    scoring::test::RegattaBuilder build(dm);
    // All three classes have group scoring; class 3 is also marked S.
    build.addClass(1, QStringLiteral("Gruppe Blau"), {{"GR_Wert", true}});
    build.addClass(2, QStringLiteral("Gruppe Gelb"), {{"GR_Wert", true}});
    build.addClass(3, QStringLiteral("Gesamt"), {{"GR_Wert", true}, {"Kl_Art", QStringLiteral("S")}});
    for (int b = 1; b <= 5; ++b)
        build.addEntry(QString::number(200 + b), QStringLiteral("GER"), 1, {{"QualRg", b}});
    // The settings are reloaded after the builder wrote the classes, so the Gruppen tab can become
    // visible.
    dm.classSettings().load(dm.Klass());
    shell.workspace().updateOptionalTabs();
    ASSERT_TRUE(shell.workspace().isVisible(shell::TabId::Gruppen));
    form->workspaceView().requestTab(shell::TabId::Gruppen);
    ASSERT_EQ(shell.workspace().current(), shell::TabId::Gruppen);
    auto* page = qobject_cast<scoring::ui::GruppenPage*>(form->workspaceView().page(shell::TabId::Gruppen));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->grid()->model()->rowCount(), 5);
    // With no race sailed, the first split is offered.
    EXPECT_TRUE(page->button(QStringLiteral("BtnAnfang"))->isEnabled());
    screenshot("gruppen-hauptfenster");
}

} // namespace
