/*
 * Tests the wizard of the groups tab through the fixture's data, prompter and report. The tab's
 * wizard runner is replaced by a lambda that hands the wizard to `drive`, so each test first sets
 * `drive` and then clicks a tab button; `drive` runs while the click is still in progress. `walk`
 * steps through a list of expected steps, sets the choices of each one and presses next. Data has
 * to be prepared before any button is clicked, and the fixed seed makes the random qualification
 * ranks repeatable.
 */
#include "GroupFixture.h"
#include "ModelCheck.h"
#include "scoring/groups/GruppenTab.h"

namespace scoring::test {
namespace {

using platform::Answer;
using W = GroupWizard;

class Wizard : public GroupFixture {
protected:
    // Runs the fixture's setup first, so `dm`, `prompter` and `report` exist before the tab is
    // wired to them.
    void SetUp() override
    {
        GroupFixture::SetUp();
        // The runner is called whenever the tab opens the wizard. When `drive` is empty, the
        // wizard is left alone and nothing is chosen.
        tab.setWizardRunner([this](GroupWizard& w) {
            if (drive)
                drive(w);
        });
        // A constant seed of 7 means `BtnRandomizeQualiClick` draws the same ranks on every run.
        tab.setSeedSource([] { return 7u; });
    }

    // Builds the classes, one boat per qualification rank, loads them and enters the tab. The
    // default ranks 4, 3, 2, 1 belong to boats 1 to 4 in order, and the tab is only entered once
    // the classes are loaded.
    void prepare(std::initializer_list<int> qualification = {4, 3, 2, 1})
    {
        addGroupClasses(true);
        addBoats(qualification);
        loadClasses();
        tab.enter();
    }

    // Walks the wizard: each step must be the expected one; "Weiter" after setting the choices.
    struct Walk {
        int step;
        std::function<void(W::Choices&)> choose;
    };
    // Uses EXPECT rather than ASSERT, so a step that differs is reported and the walk goes on. The
    // result is the outcome of the last `next()`, or `Open` when the list is empty; the outcomes
    // of earlier steps are overwritten.
    W::Outcome walk(GroupWizard& w, std::vector<Walk> steps)
    {
        W::Outcome outcome = W::Outcome::Open;
        for (const Walk& s : steps) {
            EXPECT_EQ(w.step(), s.step);
            EXPECT_FALSE(w.heading().isEmpty()) << s.step;
            if (s.choose)
                s.choose(w.choices());
            outcome = w.next();
        }
        return outcome;
    }

    // Takes the fixture's data module, prompter and report, which are built before this member.
    GruppenTab tab{dm, prompter, report};
    // Set by each test before it clicks; it stays empty until then.
    std::function<void(GroupWizard&)> drive;
    // Holds the hide-warning setting that the sailed-races test hands to the wizard as its getter
    // and setter.
    bool warningHidden = false;
};

TEST_F(Wizard, theMeanderStepShowsTheWalkForThePlannedGroups)
{
    prepare();
    // Each group count comes with the start of its meander walk: up from 1 to n, then back down
    // from n to 1.
    const std::vector<std::pair<int, const char*>> cases{{2, "1, 2, 2, 1, 1, 2, ..."},
                                                         {3, "1, 2, 3, 3, 2, 1, 1, 2, ..."}};
    for (const auto& [groups, walkText] : cases) {
        SCOPED_TRACE(groups);
        // Captures `groups` and `walkText` by reference. That is valid because the click below
        // runs `drive` within the same loop pass.
        drive = [&](GroupWizard& w) {
            walk(w, {{W::KindStep, [](auto& c) { c.fixedGroups = false; }},
                     {W::GroupsStep, [&](auto& c) { c.groups = groups; }},
                     {W::ChangingWayStep, nullptr}});
            // An ASSERT inside the lambda only returns from the lambda, and the click then goes
            // on.
            ASSERT_EQ(w.step(), W::MeanderStep);
            // The explanation must contain the walk right after "verteilt:" and a carriage return.
            EXPECT_TRUE(w.explanation().contains(QStringLiteral("verteilt:\r") + QString::fromLatin1(walkText)))
                << w.explanation().toStdString();
        };
        tab.BtnAnfangClick();
    }
}

TEST_F(Wizard, firstSplitOfChangingGroupsRunsThroughItsSteps)
{
    prepare();
    // Before any split, only the start button is enabled and only the qualification column is
    // visible.
    EXPECT_TRUE(tab.anfangEnabled());
    EXPECT_FALSE(tab.grNeuEnabled());
    EXPECT_FALSE(tab.manualDoneEnabled());
    EXPECT_TRUE(tab.columnVisible(GroupGridModel::Quali));
    EXPECT_FALSE(tab.columnVisible(GroupGridModel::Rang));
    EXPECT_FALSE(tab.columnVisible(GroupGridModel::Gruppe));

    // The first step has no history and is captioned "Weiter". The last step, `MeanderStep`, is
    // captioned "Beenden", and its `next()` finishes the wizard.
    drive = [this](GroupWizard& w) {
        EXPECT_FALSE(w.canGoBack());
        EXPECT_EQ(w.heading(), QStringLiteral("Art der Gruppenwertung . . ."));
        EXPECT_EQ(w.nextCaption(), QStringLiteral("Weiter"));
        // After the kind and group count steps the wizard is still open. It then waits on
        // `ChangingWayStep`, which is stepped by hand below.
        ASSERT_EQ(walk(w, {{W::KindStep, [](auto& c) { c.fixedGroups = false; }},
                           {W::GroupsStep, [](auto& c) { c.groups = 3; }}}),
                  W::Outcome::Open);
        EXPECT_EQ(w.step(), W::ChangingWayStep);
        EXPECT_EQ(w.heading(), QStringLiteral("Automatische Gruppenbildung . . ."));
        w.next();
        EXPECT_EQ(w.step(), W::MeanderStep);
        EXPECT_EQ(w.nextCaption(), QStringLiteral("Beenden"));
        EXPECT_EQ(w.next(), W::Outcome::Finished);
    };
    tab.BtnAnfangClick();
    // The click returns after `drive`, so the settings read here are those written when the wizard
    // finished.
    EXPECT_EQ(tab.settings().kind, groupkind::Changing);
    EXPECT_EQ(tab.settings().groups, 3);
    // Ranks 4, 3, 2, 1 give the groups 3, 3, 2, 1: classes 4, 4, 2, 1.
    EXPECT_EQ(column("PKl"), texts({"4", "4", "2", "1"}));
    // Class 3 is not named because no boat landed in it: the classes given are 4, 4, 2 and 1.
    EXPECT_TRUE(prompter.saw(QStringLiteral("Primärklassen  1, 2 und 4  verwendet!")));
}

TEST_F(Wizard, backGoesThroughTheHistoryAndCancelChangesNothing)
{
    prepare();
    // Starts the wizard directly instead of through a button, so the runner and `drive` are not
    // involved.
    tab.wizard().start(W::Purpose::FirstSplit);
    GroupWizard& w = tab.wizard();
    // Choosing fixed groups leads to `FixedWayStep` instead of `GroupsStep`.
    w.choices().fixedGroups = true;
    w.next();
    EXPECT_EQ(w.step(), W::FixedWayStep);
    w.choices().manual = true;
    EXPECT_EQ(w.heading(), QStringLiteral("Manuelle Gruppenbildung . . ."));
    w.next();
    EXPECT_EQ(w.step(), W::ManualPairsStep);
    // Back returns to `FixedWayStep`. Switching `manual` off there sends the next step down the
    // automatic branch instead of the manual one.
    w.back();
    w.choices().manual = false;
    w.next();
    EXPECT_EQ(w.step(), W::LettersStep);
    // The automatic heading lists the group letters B, G, R and Y.
    EXPECT_EQ(w.heading(), QStringLiteral("Automatische Gruppenbildung B, G, R, Y . . ."));
    w.next();
    EXPECT_EQ(w.step(), W::PairsStep);
    EXPECT_TRUE(w.isLastStep());
    // Three backs go from `PairsStep` through `LettersStep` and `FixedWayStep` to `KindStep`. The
    // abandoned manual branch is no longer part of the history.
    w.back();
    w.back();
    w.back();
    EXPECT_EQ(w.step(), W::KindStep);
    EXPECT_FALSE(w.canGoBack());
    // The snapshot taken before `cancel()` checks that cancelling leaves the data as it was.
    const auto before = snapshot();
    w.cancel();
    EXPECT_EQ(w.outcome(), W::Outcome::Closed);
    // Once closed, the wizard stays closed: `next()` returns `Closed` again and does not move.
    EXPECT_EQ(w.next(), W::Outcome::Closed);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(Wizard, manualFixedGroupsTakeLettersInTheGridUntilTheEnd)
{
    prepare();
    // On the manual branch the steps are pairing and letters, and the letters step finishes the
    // wizard.
    drive = [this](GroupWizard& w) {
        EXPECT_EQ(walk(w, {{W::KindStep, [](auto& c) { c.fixedGroups = true; }},
                           {W::FixedWayStep, [](auto& c) { c.manual = true; }},
                           {W::ManualPairsStep, [](auto& c) { c.pairing = 2; }},
                           {W::ManualLettersStep, nullptr}}),
                  W::Outcome::Finished);
    };
    tab.BtnAnfangClick();
    // A manual split stays in `FixedManual` until the done button is clicked. Until then only the
    // group column is editable.
    EXPECT_EQ(tab.settings().kind, groupkind::FixedManual);
    EXPECT_TRUE(tab.manualDoneEnabled());
    EXPECT_TRUE(tab.columnVisible(GroupGridModel::Gruppe));
    EXPECT_TRUE(tab.columnEditable(GroupGridModel::Gruppe));
    EXPECT_FALSE(tab.columnEditable(GroupGridModel::PKl));

    // The cells through the grid.
    testsupport::ModelCheck check(&tab.grid());
    GroupGridModel& grid = tab.grid();
    // One row per boat.
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_FALSE(grid.flags(grid.index(0, GroupGridModel::PKl)) & Qt::ItemIsEditable);
    // The letters are entered in lower case and stored in upper case, as the next check shows.
    const char* letters[] = {"g", "y", "B", "r"};
    for (int r = 0; r < 4; ++r)
        EXPECT_TRUE(grid.setData(grid.index(r, GroupGridModel::Gruppe), QString::fromLatin1(letters[r])));
    // Pairing 2: G and Y in the first class, B and R in the second.
    EXPECT_EQ(column("Gruppe"), texts({"G", "Y", "B", "R"}));
    // The primary class follows from the letter and the pairing of 2.
    EXPECT_EQ(column("PKl"), texts({"1", "1", "2", "2"}));
    EXPECT_EQ(grid.text(0, GroupGridModel::SKl), QStringLiteral("3"));
    // Done turns the manual kind into plain `Fixed` and disables its own button.
    tab.BtnManualDoneClick();
    EXPECT_EQ(tab.settings().kind, groupkind::Fixed);
    EXPECT_FALSE(tab.manualDoneEnabled());
}

TEST_F(Wizard, aClassCheckOfTheFirstStepsClosesTheWizard)
{
    // Only two boats, with ranks 1 and 2, are added, so four planned groups cannot be filled.
    addGroupClasses(false, true);
    addBoats({1, 2});
    loadClasses();
    tab.enter();
    // The check runs after `GroupsStep` and closes the wizard instead of moving on to the next
    // step.
    drive = [this](GroupWizard& w) {
        EXPECT_EQ(walk(w, {{W::KindStep, nullptr}, {W::GroupsStep, [](auto& c) { c.groups = 4; }}}),
                  W::Outcome::Closed);
    };
    tab.BtnAnfangClick();
    // Exactly one message is shown, and the split kind stays `None`.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(QStringLiteral("Sie haben  4  Gruppen geplant")));
    EXPECT_EQ(tab.settings().kind, groupkind::None);
}

TEST_F(Wizard, newSplitAndFinalRunsAfterSailedRacesWithTheWarningRemembered)
{
    // Ascending qualification ranks with 2 groups give the meander 1, 2, 2, 1 checked below.
    prepare({1, 2, 3, 4});
    // Lets the wizard read and store the hide-warning flag through `warningHidden`.
    tab.wizard().setWarningSetting([this] { return warningHidden; }, [this](bool hide) { warningHidden = hide; });
    drive = [this](GroupWizard& w) {
        walk(w, {{W::KindStep, nullptr},
                 {W::GroupsStep, [](auto& c) { c.groups = 2; }},
                 {W::ChangingWayStep, nullptr},
                 {W::MeanderStep, nullptr}});
    };
    tab.BtnAnfangClick();
    ASSERT_EQ(column("PKl"), texts({"1", "2", "2", "1"}));
    // Race 1 gives the first two boats GesegRang 1 and the other two GesegRang 2.
    for (int b = 0; b < 4; ++b)
        build.addResult(keys[b], 1, {{"GesegRang", b < 2 ? QStringLiteral("1") : QStringLiteral("2")}});
    build.updateClass(1, {{"Gewert_Wf", QStringLiteral("100000000000000")}});
    build.updateClass(2, {{"Gewert_Wf", QStringLiteral("100000000000000")}});
    build.updateClass(3, {{"Gewert_Wf", QStringLiteral("200000000000000")}});
    // Entering again reloads the state after sailed races. Start is now disabled and new split and
    // final runs are enabled, the qualification column is hidden and the rank column is shown.
    tab.enter();
    EXPECT_FALSE(tab.anfangEnabled());
    EXPECT_TRUE(tab.grNeuEnabled());
    EXPECT_TRUE(tab.finalEnabled());
    EXPECT_FALSE(tab.randomizeQualiEnabled());
    EXPECT_FALSE(tab.resetEnabled());
    EXPECT_FALSE(tab.columnVisible(GroupGridModel::Quali));
    EXPECT_TRUE(tab.columnVisible(GroupGridModel::Rang));
    EXPECT_FALSE(tab.columnEditable(GroupGridModel::Quali));

    prompter.clear();
    // With races sailed, a new split opens on the warning. Ticking `hideWarning` stores `true`
    // through the setter given above.
    drive = [this](GroupWizard& w) {
        EXPECT_EQ(w.heading(), QStringLiteral("Warnung !!!"));
        EXPECT_EQ(walk(w, {{W::WarningStep, [](auto& c) { c.hideWarning = true; }}, {W::NewMeanderStep, nullptr}}),
                  W::Outcome::Finished);
    };
    tab.BtnGrNeuClick();
    EXPECT_TRUE(warningHidden);
    // After the new split, class 1 carries the Gewert_Wf text that class 3 had before.
    EXPECT_EQ(classText(1, "Gewert_Wf"), QStringLiteral("200000000000000"));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QStringLiteral("\n")).toStdString();

    // The warning is not shown again; the final runs start with their explanation.
    drive = [this](GroupWizard& w) {
        // Because the warning is hidden, the final wizard opens on `FinalInfoStep`. Its defaults
        // are gold class 1, silver class 2 and 30 gold boats.
        EXPECT_EQ(w.choices().goldClass, 1);
        EXPECT_EQ(w.choices().silverClass, 2);
        EXPECT_EQ(w.choices().goldCount, 30);
        EXPECT_EQ(walk(w, {{W::FinalInfoStep, nullptr}, {W::FinalClassesStep, [](auto& c) { c.goldCount = 2; }}}),
                  W::Outcome::Finished);
    };
    tab.BtnFinalClick();
    EXPECT_EQ(tab.settings().kind, groupkind::Final);
    // With `goldCount` set to 2, exactly two boats end up in primary class 1.
    EXPECT_EQ(column("PKl").count(QStringLiteral("1")), 2);
    EXPECT_TRUE(tab.columnEditable(GroupGridModel::PKl));
}

TEST_F(Wizard, headerClicksSortTheGridAndTheSplitFollowsItsOrderOnTies)
{
    // Ranks 2, 0, 1 and 0 go to boats B1 to B4, and a 0 counts as an empty rank.
    prepare({2, 0, 1, 0});
    GroupGridModel& grid = tab.grid();
    // The first click sorts by ascending rank: B3 (1), then B1 (2), then the empty ones in their
    // earlier order.
    tab.tvGridSeGrHeaderClick(GroupGridModel::Quali);
    QStringList shown;
    for (int r = 0; r < grid.rowCount(); ++r)
        shown << grid.text(r, GroupGridModel::Name);
    // Empty ranks last.
    EXPECT_EQ(shown, texts({"B3", "B1", "B2", "B4"}));
    // The second click reverses the order of the ranked boats but keeps the empty ranks last.
    tab.tvGridSeGrHeaderClick(GroupGridModel::Quali);
    shown.clear();
    for (int r = 0; r < grid.rowCount(); ++r)
        shown << grid.text(r, GroupGridModel::Name);
    EXPECT_EQ(shown, texts({"B1", "B3", "B2", "B4"}));

    // Random ranks fill the column in grid order with a permutation; the seed is the tab's.
    prompter.queue(Answer::Yes);
    // The Yes answer queued just before confirms the question that comes ahead of the random
    // ranks.
    tab.BtnRandomizeQualiClick();
    // The ranks are sorted before the comparison, since only the set of values is fixed, not which
    // boat gets which.
    QStringList ranks = column("QualRg");
    ranks.sort();
    EXPECT_EQ(ranks, texts({"1", "2", "3", "4"}));

    // The Quali cell takes digits only.
    prompter.clear();
    // A non-digit entry still returns `true` from `setData` but raises one prompter message.
    EXPECT_TRUE(grid.setData(grid.index(0, GroupGridModel::Quali), QStringLiteral("1x")));
    EXPECT_EQ(prompter.messages().size(), 1);
    // Digits only are accepted and stored as typed.
    EXPECT_TRUE(grid.setData(grid.index(0, GroupGridModel::Quali), QStringLiteral("12")));
    EXPECT_EQ(grid.text(0, GroupGridModel::Quali), QStringLiteral("12"));
}

} // namespace
} // namespace scoring::test
