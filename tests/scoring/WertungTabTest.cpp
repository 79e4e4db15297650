/*
 * Drives the Wertung tab by calling its event handlers as the form would: a class number is typed
 * and left, race boxes are clicked, and WeStartClick scores the checked races into the store and
 * the result grid. The fixture builds one scored class and one class without results on top of
 * RunFixture's data module, prompter and report. The prompter records each message and plays back
 * queued answers, so tests can check what the user was told and choose how questions are answered.
 * Other tests fill a ResultGridModel straight from a ClassRun to check the column layout, or
 * attach a BerechnungPane that follows the tab's last run.
 */
#include "scoring/WertungTab.h"

#include "ModelCheck.h"
#include "RunFixture.h"
#include "scoring/BerechnungPane.h"

namespace scoring::test {
namespace {

using platform::Answer;

class WertungTabTest : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // Gewert_Wf holds one status character per race, here with races 1 and 2 scored, and
        // Anz_Strei sets one discard.
        build.addClass(2, QStringLiteral("Laser"),
                       {{"Gewert_Wf", QStringLiteral("110000000000000")},
                        {"Anz_Strei", 1},
                        {"KlHinweis", QStringLiteral("Preise für die ersten drei")}});
        for (int b = 1; b <= 4; ++b) {
            const QString key = build.addEntry(QString::number(b), QStringLiteral("GER"), 2,
                                               {{"StmName", QStringLiteral("Boot%1").arg(b)}});
            // The rank ((b + r) % 4) + 1 gives each race a different order of the four boats. In
            // race 1, boats 1 to 4 rank 3, 4, 1 and 2.
            for (int r = 1; r <= 3; ++r)
                build.addResult(key, r, {{"GesegRang", QString::number(((b + r) % 4) + 1)}});
        }
        // Class 5 has an entry but no results, so choosing it must be refused.
        build.addClass(5, QStringLiteral("Ohne Ergebnisse"));
        build.addEntry(QStringLiteral("99"), QStringLiteral("GER"), 5);
        // Reloading after the builder calls makes the class settings the tab reads include the
        // classes just built.
        loadClasses();
    }

    // The handlers run in the order the form fires them: first the text changes, then the field is
    // left.
    void choose(const QString& text)
    {
        tab.EdWeKlNrChange(text);
        tab.EdWeKlNrExit();
    }

    WertungTab tab{dm, prompter, report};
};

TEST_F(WertungTabTest, choosingAClassPreparesTheBoxes)
{
    int focus = 0;
    QObject::connect(&tab, &WertungTab::focusClassNumber, [&focus] { ++focus; });
    choose(QStringLiteral("2"));
    EXPECT_TRUE(prompter.messages().isEmpty());
    // The number is shown right-aligned in three characters.
    EXPECT_EQ(tab.classNumberText(), QStringLiteral("  2"));
    EXPECT_EQ(tab.className(), QStringLiteral("Laser"));
    EXPECT_EQ(tab.classHint(), QStringLiteral("Preise für die ersten drei"));
    // The race boxes follow Gewert_Wf. Race 3 is unchecked but enabled because it has results;
    // race 4 has none and is disabled.
    EXPECT_TRUE(tab.raceChecked(1));
    EXPECT_TRUE(tab.raceChecked(2));
    EXPECT_FALSE(tab.raceChecked(3));
    EXPECT_TRUE(tab.raceEnabled(3));
    EXPECT_FALSE(tab.raceEnabled(4)); // no results beyond race 3
    EXPECT_FALSE(tab.fixedBoxesVisible());
    EXPECT_TRUE(tab.discardsEnabled());
    EXPECT_EQ(tab.discards(), 1);
    EXPECT_FALSE(tab.takeoverChoiceVisible());
    // A valid choice does not ask for focus back, unlike the refused numbers in the next test.
    EXPECT_EQ(focus, 0);
}

TEST_F(WertungTabTest, wrongNumbersEmptyTheTab)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"07", "07  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 "},
        {"9", "Die Klassen-Nr. 9  existiert nicht!"},
        {"5", "Für die Klassen-Nr. 5  wurden bisher keine Ergebnisse eingegeben!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompter.clear();
        int focus = 0;
        // The connection is made for each case and dropped at its end, so each case counts only
        // its own focus request.
        const auto connection = QObject::connect(&tab, &WertungTab::focusClassNumber, [&focus] { ++focus; });
        choose(QString::fromLatin1(c.text));
        // Each refusal shows exactly one message and resets the tab to no class.
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(tab.classNumberText(), QString());
        EXPECT_EQ(tab.classNumber(), 0);
        EXPECT_EQ(focus, 1);
        QObject::disconnect(connection);
    }
}

TEST_F(WertungTabTest, pickListChoosesTheClass)
{
    tab.EdWeKlNrDblClick();
    // Both built classes are listed by number and name, class 5 included, even though choosing it
    // by number is refused.
    ASSERT_EQ(tab.pickList(), (QStringList{QStringLiteral(" 2  Laser"), QStringLiteral(" 5  Ohne Ergebnisse")}));
    EXPECT_EQ(tab.pickListHeight(), 97);
    // Clicking row 0 chooses class 2 and closes the list.
    tab.lbxWeKlNrClick(0);
    EXPECT_FALSE(tab.pickListVisible());
    EXPECT_EQ(tab.classNumber(), 2);
    EXPECT_EQ(tab.className(), QStringLiteral("Laser"));
}

TEST_F(WertungTabTest, startScoresTheCheckedRacesAndFillsTheGrid)
{
    choose(QStringLiteral("2"));
    // Race 3 is checked and the discards set to 0. setModified(false) then lets isModified show
    // that the start wrote the settings back.
    tab.ChBWeWfClick(3, true);
    tab.SpinEdWeStreichChange(0);
    dm.setModified(false);
    tab.WeStartClick();
    ASSERT_TRUE(tab.lastRun().has_value());
    // The checked races and the discard count are stored on the class when the run starts.
    EXPECT_EQ(classText(2, "Gewert_Wf"), QStringLiteral("111000000000000"));
    EXPECT_EQ(classText(2, "Anz_Strei"), QStringLiteral("0"));
    EXPECT_TRUE(dm.isModified());

    testsupport::ModelCheck check(&tab.grid());
    const ResultGridModel& grid = tab.grid();
    // There are two heading rows plus one per boat. The columns are three for the boat, two for
    // each of the three scored races, then two for the totals.
    EXPECT_EQ(grid.rowCount(), 2 + 4);
    EXPECT_EQ(grid.columnCount(), 3 + 3 * 2 + 2);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("Rang"));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("Segel-Nr"));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("Stmann/frau"));
    // A race heading is split over its two columns, with the arrows marking where it begins and
    // ends.
    EXPECT_EQ(grid.cell(0, 3), QStringLiteral("<=== Wf"));
    EXPECT_EQ(grid.cell(0, 4), QStringLiteral("1  ====>"));
    EXPECT_EQ(grid.cell(0, 9), QStringLiteral("<=== Ge"));
    EXPECT_EQ(grid.cell(1, 10), QStringLiteral(" RL-Pkt"));
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("1"));

    // Cancelling drops the class and shrinks the grid back to its empty 3 by 4 shape.
    tab.WeAbbrechenClick();
    EXPECT_EQ(tab.classNumber(), 0);
    EXPECT_EQ(tab.grid().rowCount(), 3);
    EXPECT_EQ(tab.grid().columnCount(), 4);
}

TEST_F(WertungTabTest, detailsAreStoredPerClassAndShapeTheRaceColumns)
{
    // updateClass changes only the record; the tab sees the change after the next loadClasses.
    build.updateClass(2, {{"Erg_Art", QStringLiteral("Z")}, {"Wert_Art", QStringLiteral("Y")}});
    loadClasses();
    const struct {
        int details;
        QStringList top;     // race 1, row 0
        QStringList heading; // race 1, row 1
    } cases[] = {
        {WertungTab::DetailSailedTime,
         {QStringLiteral("<======="), QStringLiteral("    Wf 1"), QStringLiteral("======>")},
         {QStringLiteral("  Rang"), QStringLiteral("Ges.Zeit"), QStringLiteral("    Pkt")}},
        {WertungTab::DetailCorrectedTime,
         {QStringLiteral("<======="), QStringLiteral("    Wf 1"), QStringLiteral("======>")},
         {QStringLiteral("  Rang"), QStringLiteral(" Ber.Zeit"), QStringLiteral("    Pkt")}},
        {WertungTab::DetailSailedTime | WertungTab::DetailCorrectedTime,
         {QStringLiteral("<======="), QStringLiteral("==== Wf"), QStringLiteral("1 ======"), QStringLiteral("======>")},
         {QStringLiteral("  Rang"), QStringLiteral("Ges.Zeit"), QStringLiteral("Ber.Zeit"), QStringLiteral("    Pkt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.details);
        // The grid is filled from a hand-made run in which only race 1 is scored, so only race 1's
        // columns are compared. One time detail adds one column to the race and both add two, with
        // the "Wf 1" label moved to straddle the middle pair.
        ClassRun scored;
        scored.settings.setStatuses("1");
        scored.settings.rules.scoringType = 'Y';
        ResultGridModel grid;
        GridOptions options;
        options.details = c.details;
        grid.show(scored, options);
        for (int i = 0; i < c.top.size(); ++i) {
            EXPECT_EQ(grid.cell(0, 3 + i), c.top[i]);
            EXPECT_EQ(grid.cell(1, 3 + i), c.heading[i]);
        }
    }

    choose(QStringLiteral("2"));
    // setDetail stores the combined detail flags on the class straight away, without a run.
    tab.setDetail(WertungTab::DetailClub, true);
    tab.setDetail(WertungTab::DetailCorrectedTime, true);
    EXPECT_EQ(classText(2, "WeDetails"), QStringLiteral("9"));
}

TEST(ResultGrid, boatColumnsFollowTheScoringType)
{
    const struct {
        char type;
        bool correction;
        QStringList headings;
        QString yardstick;
    } cases[] = {
        {'K', false, {QStringLiteral(" Boot"), QStringLiteral("  Yst")}, QStringLiteral("105")},
        {'Y', true, {QStringLiteral(" Boot"), QStringLiteral("  Yst")}, QStringLiteral("105 -2")},
        {'I', false, {QStringLiteral(" Boot"), QStringLiteral("  TMF")}, QString()},
        {'G',
         false,
         {QStringLiteral(" Boot"), QStringLiteral("  GPH"), QStringLiteral("  PLT"), QStringLiteral("  PLD")},
         QString()},
    };
    // Each scoring type names its own boat columns after " Boot". The yardstick cell shows the
    // correction beside the value, as "105 -2", when individualCorrection is set, and countryCodes
    // turns the second heading into "Land".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ClassRun run;
        run.settings.setStatuses("1");
        run.settings.rules.scoringType = c.type;
        ScoringEntry e;
        e.yardstick = 105;
        e.yardstickCorrection = -2;
        e.race(1).points = -7.0f;
        run.entries.push_back(e);
        GridOptions options;
        options.details = WertungTab::DetailBoat;
        options.individualCorrection = c.correction;
        options.countryCodes = true;
        ResultGridModel grid;
        grid.show(run, options);
        EXPECT_EQ(grid.cell(1, 1), QStringLiteral("Land"));
        for (int i = 0; i < c.headings.size(); ++i)
            EXPECT_EQ(grid.cell(1, 4 + i), c.headings[i]);
        if (!c.yardstick.isEmpty()) {
            EXPECT_EQ(grid.cell(2, 5), c.yardstick);
        }
        // Race 1's points, stored as -7, are shown in brackets with a decimal comma as "(7,0)".
        EXPECT_EQ(grid.cell(2, 4 + static_cast<int>(c.headings.size()) + 1), QStringLiteral("(7,0)"));
    }
}

// The overall class of a group split: race and fixed boxes go together, and taking a fixed race
// out of the scoring asks first.
TEST_F(RunFixture, groupOverallClassCouplesItsBoxes)
{
    // Class 1 is a group class with race 1 at status 2, and class 8 is the overall class. The
    // entries belong to class 1 and carry "8" in SK1. In race 2 the ranks of race 1 are reversed.
    build.addClass(1, QStringLiteral("Gruppe Blau"),
                   {{"GR_Wert", true}, {"Gewert_Wf", QStringLiteral("200000000000000")}});
    build.addClass(
        8, QStringLiteral("Gesamt"),
        {{"GR_Wert", true}, {"Kl_Art", QStringLiteral("S")}, {"Gewert_Wf", QStringLiteral("200000000000000")}});
    for (int b = 1; b <= 2; ++b) {
        const QString key =
            build.addEntry(QString::number(b), QStringLiteral("GER"), 1, {{"SK1", QStringLiteral("8")}});
        build.addResult(key, 1, {{"GesegRang", QString::number(b)}, {"WfPkt", QStringLiteral("%1,0 ").arg(b)}});
        build.addResult(key, 2, {{"GesegRang", QString::number(3 - b)}});
    }
    loadClasses();
    WertungTab tab(dm, prompter, report);
    tab.EdWeKlNrChange(QStringLiteral("8"));
    tab.EdWeKlNrExit();
    ASSERT_EQ(tab.classNumber(), 8);
    EXPECT_TRUE(tab.fixedBoxesVisible());
    EXPECT_TRUE(tab.fixedChecked(1));
    // In the overall class, checking a race also ticks its fixed box, so race 2 gets status 2 like
    // race 1.
    tab.ChBWeWfClick(2, true);
    EXPECT_TRUE(tab.fixedChecked(2));
    EXPECT_EQ(tab.statuses().left(2), QStringLiteral("22"));
    // Race 3 has no results: its fixed box is shut like its race box (it could be ticked).
    EXPECT_TRUE(tab.fixedEnabled(2));
    EXPECT_FALSE(tab.fixedEnabled(3));
    // Clicking the shut fixed box of race 3 changes nothing, and its status stays 0.
    tab.ChBWeWfFClick(3, true);
    EXPECT_FALSE(tab.fixedChecked(3));
    EXPECT_FALSE(tab.raceChecked(3));
    EXPECT_EQ(tab.statuses().left(3), QStringLiteral("220"));

    // With Cancel, both boxes of race 1 stay ticked. With Ok, race 1 leaves the scoring and its
    // status becomes 0.
    prompter.queue(Answer::Cancel);
    tab.ChBWeWfFClick(1, false);
    EXPECT_TRUE(tab.fixedChecked(1));
    EXPECT_TRUE(tab.raceChecked(1));
    EXPECT_TRUE(prompter.texts().last().startsWith(
        QStringLiteral("Vorsicht! Die Ergebnisse der Wettfahrt 1 wurden im Rahmen der Gruppen-Wertung fixiert!")));

    prompter.queue(Answer::Ok);
    tab.ChBWeWfFClick(1, false);
    EXPECT_FALSE(tab.raceChecked(1));
    EXPECT_EQ(tab.statuses().left(2), QStringLiteral("02"));
}

// A final-series class: checking a race names the final race; role 5 takes the stored points of
// the final race, role 3 scores it as the final.
TEST_F(RunFixture, finalSeriesBoxesNameTheFinalRace)
{
    build.addClass(3, QStringLiteral("Finale"), {{"ReserveB", true}, {"Gewert_Wf", QStringLiteral("200000000000000")}});
    build.addClass(
        11, QStringLiteral("Gesamt"),
        {{"ReserveB", true}, {"Kl_Art", QStringLiteral("S")}, {"Gewert_Wf", QStringLiteral("200000000000000")}});
    for (int b = 1; b <= 2; ++b) {
        const QString key =
            build.addEntry(QString::number(b), QStringLiteral("GER"), 3, {{"SK1", QStringLiteral("11")}});
        build.addResult(key, 1, {{"GesegRang", QString::number(b)}, {"WfPkt", QStringLiteral("%1,0 ").arg(b)}});
        build.addResult(key, 2, {{"GesegRang", QString::number(b)}});
    }
    build.setHeader(
        {{"ResA20", store::FinalSeriesSettings{false, false, 0, 2.0f, 10, 1, 3, {}, 0, 11, false, 0}.pack()}});
    loadClasses();
    const struct {
        int classNumber;
        const char* statuses;
    } cases[] = {{3, "23"}, {11, "25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classNumber);
        // A new tab is made for each case so that no choice carries over from the previous class.
        WertungTab tab(dm, prompter, report);
        tab.EdWeKlNrChange(QString::number(c.classNumber));
        tab.EdWeKlNrExit();
        ASSERT_EQ(tab.classNumber(), c.classNumber);
        // Checking race 2 makes it the final race of the run. The status it gets depends on which
        // class is chosen.
        tab.ChBWeWfClick(2, true);
        EXPECT_EQ(tab.run().finalSeries().finalRace, 2);
        EXPECT_EQ(tab.statuses().left(2), QString::fromLatin1(c.statuses));
        tab.ChBWeWfClick(1, false); // unchecking an earlier race keeps the final race
        EXPECT_EQ(tab.run().finalSeries().finalRace, 2);
    }
}

// The Berechnung box follows the tab: empty before a run, the boats of the run in their order
// after it, a chosen boat explained (the total and rank of the grid, the chart over the counted
// races), the same boat again after the next run, and nothing after another class is chosen.
TEST_F(WertungTabTest, berechnungExplainsAChosenBoatOfTheLastRun)
{
    // The pane is tied to the tab when it is made and follows its runs without being told to
    // refresh.
    BerechnungPane pane(tab);
    choose(QStringLiteral("2"));
    EXPECT_TRUE(pane.boats().isEmpty());
    tab.WeStartClick();
    ASSERT_TRUE(tab.lastRun() && tab.lastRun()->scored());
    const std::vector<ScoringEntry>& entries = tab.lastRun()->entries;
    ASSERT_EQ(pane.boats().size(), 4);
    // Each boat line starts with the series rank, the country and the sail number, in the order of
    // the run's entries.
    EXPECT_TRUE(pane.boats()[0].startsWith(QStringLiteral("1.  GER ") + QString::fromStdString(entries[0].sailNumber)));

    pane.chooseBoat(1);
    ASSERT_FALSE(pane.lines().isEmpty());
    EXPECT_EQ(pane.lines().front(),
              QStringLiteral("Segel-Nr GER %1, %2")
                  .arg(QString::fromStdString(entries[1].sailNumber), QString::fromStdString(entries[1].helmsman)));
    // Exactly one line names the boat's series rank; if not, all lines are printed.
    EXPECT_TRUE(pane.lines().filter(QStringLiteral("; Rang %1").arg(entries[1].seriesRank)).size() == 1)
        << pane.lines().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(pane.chart().has_value());
    // Races 1 and 2 are the checked races, so the chart has one tick and one rank for each.
    EXPECT_EQ(pane.chart()->raceTicks.size(), 2u);
    EXPECT_EQ(pane.chart()->ranks.size(), 2u);

    const std::string chosen = entries[1].key;
    // A second run keeps the chosen row, and that row still holds the same boat by key.
    tab.WeStartClick();
    ASSERT_EQ(pane.chosen(), 1);
    EXPECT_EQ(tab.lastRun()->entries[1].key, chosen);

    // Choosing another class clears the boats, the choice and the lines.
    choose(QStringLiteral("5"));
    EXPECT_TRUE(pane.boats().isEmpty());
    EXPECT_EQ(pane.chosen(), -1);
    EXPECT_TRUE(pane.lines().isEmpty());
}

} // namespace
} // namespace scoring::test
