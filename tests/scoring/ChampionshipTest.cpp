// A championship with a final: the qualification (with a tie that stays), the final with doubled
// points, the fleet final (sailed, and not held) and the overall result. Every total and rank is
// the one of the hand calculation in data/championship.md.

#include "RunFixture.h"
#include "store/FinalSeriesSettings.h"

#include <QStringList>
#include <map>
#include <vector>

namespace scoring::test {
namespace {

using store::TableId;

// One expected line of a class result: the boat's sail number, the total as the scoring stores it
// in GesamtPk (decimal comma, as "2,0") and the series rank, checked both on the run's entry and
// in GesamtRg.
struct Expected {
    int boat;
    const char* total;
    int rank;
};

class Championship : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // Four classes: 1 qualification, 2 final, 3 fleet, 4 overall. Only class 4 gets Kl_Art
        // "S", the others "P". All carry ReserveB, the mark without which the planner refuses a
        // class for the final series, and each discards one race.
        const char* names[] = {"Quali", "Finale", "Flotte", "Gesamt"};
        for (int k = 1; k <= 4; ++k)
            build.addClass(
                k, QString::fromLatin1(names[k - 1]),
                {{"ReserveB", true}, {"Kl_Art", k == 4 ? QStringLiteral("S") : QStringLiteral("P")}, {"Anz_Strei", 1}});
        // Ten boats 201 to 210, all entered in class 1; keys maps each sail number to the entry
        // key that every later lookup uses.
        for (int boat = 201; boat <= 210; ++boat)
            keys[boat] = build.addEntry(QString::number(boat), QStringLiteral("GER"), 1);
        // Races 1 to 3: "3=" is a dead heat on place 3.
        const std::map<int, std::vector<const char*>> races = {
            {201, {"1", "2", "1"}},  {202, {"2", "1", "4"}},   {203, {"3", "5", "2"}}, {204, {"3", "5", "2"}},
            {205, {"5", "3", "6"}},  {206, {"6", "4", "5"}},   {207, {"7", "8", "7"}}, {208, {"8", "7", "9"}},
            {209, {"9", "10", "8"}}, {210, {"DNF", "9", "10"}}};
        // Race r takes the r-th text of each boat. 203 and 204 are equal in every race, so the
        // dead heats give each of them 3,5 in race 1, 5,5 in race 2 and 2,5 in race 3: 11,5 − 5,5
        // = 6,0.
        for (const auto& [boat, results] : races)
            for (int r = 1; r <= 3; ++r)
                addResult(boat, r, results[static_cast<size_t>(r - 1)]);
        // Status '1' for races 1 to 3 of class 1, the qualification races; takeOver gives the
        // final-series classes the same races as '2'.
        build.updateClass(1, {{"Gewert_Wf", QStringLiteral("111000000000000")}});
        loadClasses();
        // The qualification class is the one of the best boat when the final is planned.
        run.setQualificationClass(1);
    }

    // Stores a result text. One that begins with a letter ("DNF", "DNS") goes into the DNF field
    // as a code; any other ("3=") goes into GesegRang as the sailed place.
    void addResult(int boat, int race, const char* text)
    {
        const QString value = QString::fromLatin1(text);
        build.addResult(keys[boat], race, {{value.at(0).isLetter() ? "DNF" : "GesegRang", value}});
    }

    // "Übernehmen" on the Finale tab: the settings, the five best into the final class, the
    // others into the fleet class, the overall class for all; the qualification races fixed.
    void takeOver(bool fleetFinalHeld)
    {
        // The final-series parameters as the Finale tab would take them over: race 4 is the final,
        // its places count twice, the five best qualify, one fleet group in class 3, overall class
        // 4.
        store::FinalSeriesSettings fs;
        fs.finalRace = 4;
        fs.multiplier = 2.0f;
        fs.finalBoats = 5;
        fs.fleetGroups = 1;
        fs.finalClass = 2;
        fs.fleetClasses = {3, 0, 0};
        fs.overallClass = 4;
        fs.fleetFinalNotHeld = !fleetFinalHeld;
        // The packed parameters go into ResA20, and ResB3 marks the take-over. ResB4, which locks
        // the parameters, stays unset until the final race is scored.
        build.setHeader({{"ResA20", fs.pack()}, {"ResB3", true}});
        // 201 to 205, the five best of the qualification, go to the final class and the rest to
        // the fleet class; every boat gets the overall class 4 in SK1.
        for (int boat = 201; boat <= 210; ++boat)
            build.updateEntry(keys[boat], {{"PKl", boat <= 205 ? QStringLiteral("2") : QStringLiteral("3")},
                                           {"SK1", QStringLiteral("4")}});
        // The statuses the Wertung tab stores once the final race is checked for each class.
        build.updateClass(2, {{"Gewert_Wf", QStringLiteral("222300000000000")}});
        // Races 1 to 3 are '2', taken over from the qualification, while race 4's digit differs by
        // class: 3 final, 4 fleet, 5 overall.
        build.updateClass(3, {{"Gewert_Wf", QStringLiteral("222400000000000")}});
        build.updateClass(4, {{"Gewert_Wf", QStringLiteral("222500000000000")}});
        // Final places count double: 202 gets 2 points and 203 10. With the qualification totals
        // this gives 3 + 2 = 5 for 202 and 6 + 10 = 16 for 203.
        for (const auto& [boat, text] :
             std::map<int, const char*>{{202, "1"}, {201, "2"}, {204, "3"}, {205, "4"}, {203, "5"}})
            addResult(boat, 4, text);
        // Held: a fleet place counts 2 × place + 20, so 207 gets 22 for first and 210 gets 32 (2 ×
        // 6 + 20) for its DNS. Not held: only 207 gets an empty row, so the scoring has to write
        // the rows of the other four itself.
        if (fleetFinalHeld)
            for (const auto& [boat, text] :
                 std::map<int, const char*>{{207, "1"}, {206, "2"}, {209, "3"}, {208, "4"}, {210, "DNS"}})
                addResult(boat, 4, text);
        else
            build.addResult(keys[207], 4); // a row without any result
        // Loads the classes again after the changes above, as SetUp does after its own.
        loadClasses();
    }

    // Checks a scored class run against the expected lines, in order. If the scoring fails, the
    // prompter's texts joined by " | " are printed to show why.
    void expectRun(const ClassRun& result, const std::vector<Expected>& expected)
    {
        ASSERT_TRUE(result.scored()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(result.entries.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const Expected& e = expected[i];
            SCOPED_TRACE(testing::Message() << "class " << result.classNumber << ", position " << i + 1);
            EXPECT_EQ(result.entries[i].sailNumber, std::to_string(e.boat));
            EXPECT_EQ(result.entries[i].seriesRank, e.rank);
            EXPECT_EQ(entryText(keys[e.boat], "GesamtPk"), QString::fromLatin1(e.total));
            EXPECT_EQ(entryText(keys[e.boat], "GesamtRg"), QString::number(e.rank));
        }
    }

    // Reads a boolean field of the first row of the Regatta table, so that table must hold at
    // least one row.
    bool headerFlag(const char* field)
    {
        const store::Table& header = dm.table(TableId::Regatta);
        return header.rows()
            .begin()
            ->second.at(static_cast<size_t>(header.def().fieldIndex(QString::fromLatin1(field))))
            .toBool();
    }
    // The race points as stored in WfPkt: a counted race as "3,5 ", a discarded one in parentheses
    // with spaces, " (5,5) ". keys.at fails for a boat outside the fixture.
    QString points(int boat, int race) const { return resultText(keys.at(boat), race, "WfPkt"); }

    // Scores class 1. 201 sails 1, 2, 1 and discards the 2, giving 2,0. 210's DNF counts 11 (ten
    // boats + 1) and is discarded, giving 9 + 10 = 19,0. 203 and 204 tie on 6,0 with equal places
    // in every race, so both keep rank 3 and 205 is fifth.
    void scoreQualification()
    {
        expectRun(run.batch(1), {{201, "2,0", 1},
                                 {202, "3,0", 2},
                                 {203, "6,0", 3},
                                 {204, "6,0", 3},
                                 {205, "8,0", 5},
                                 {206, "9,0", 6},
                                 {207, "14,0", 7},
                                 {208, "15,0", 8},
                                 {209, "17,0", 9},
                                 {210, "19,0", 10}});
    }

    std::map<int, QString> keys;
};

TEST_F(Championship, qualificationTieThatNothingBreaksSharesItsRank)
{
    scoreQualification();
    // 203 shares places 3 and 4 in race 1, (3 + 4) / 2 = 3,5, and counts it. 204's shared 5,5 of
    // race 2 is its discard.
    EXPECT_EQ(points(203, 1), QStringLiteral("3,5 "));
    EXPECT_EQ(points(204, 2), QStringLiteral(" (5,5) "));
    EXPECT_EQ(points(210, 1), QStringLiteral(" (11,0) "));
    // BerechRang keeps the shared place 3 of the dead heat in race 1.
    EXPECT_EQ(resultText(keys[204], 1, "BerechRang"), QStringLiteral("3"));
}

TEST_F(Championship, finalDoublesItsPointsAndTheFleetRanksAfterTheFinalists)
{
    scoreQualification();
    takeOver(true);
    // Before the final race is scored, the parameters are not locked.
    EXPECT_FALSE(headerFlag("ResB4"));
    // 201 keeps race 2 as its discard and counts the doubled final, 1 + 1 + 4 = 6,0, although the
    // final's 4 points are its worst race. 203 and 205 both end on 16,0 yet get ranks 4 and 5.
    expectRun(run.batch(2), {{202, "5,0", 1}, {201, "6,0", 2}, {204, "12,0", 3}, {203, "16,0", 4}, {205, "16,0", 5}});
    EXPECT_EQ(points(203, 4), QStringLiteral("10,0 "));
    EXPECT_EQ(points(201, 2), QStringLiteral(" (2,0) "));
    // Scoring the final race locks the final-series parameters.
    EXPECT_TRUE(headerFlag("ResB4"));

    // The fleet class ranks from 6 on, after the five finalists. 206 has 9 + 2 × 2 + 20 = 33,0.
    // 209 and 208 both end on 43,0 and get ranks 8 and 9.
    expectRun(run.batch(3),
              {{206, "33,0", 6}, {207, "36,0", 7}, {209, "43,0", 8}, {208, "43,0", 9}, {210, "51,0", 10}});
    EXPECT_EQ(points(207, 4), QStringLiteral("22,0 "));
    EXPECT_EQ(points(210, 4), QStringLiteral("32,0 "));

    // The overall class scores the final and fleet classes first and takes race 4 as stored.
    expectRun(run.batch(4), {{202, "5,0", 1},
                             {201, "6,0", 2},
                             {204, "12,0", 3},
                             {203, "16,0", 4},
                             {205, "16,0", 5},
                             {206, "33,0", 6},
                             {207, "36,0", 7},
                             {209, "43,0", 8},
                             {208, "43,0", 9},
                             {210, "51,0", 10}});
    // Scoring the overall class leaves its stored statuses as they were.
    EXPECT_EQ(classText(4, "Gewert_Wf"), QStringLiteral("222500000000000"));
    // No prompt was shown through the take-over and all three batches.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Championship, fleetFinalNotHeldGivesEveryFleetBoatTwentyPoints)
{
    scoreQualification();
    takeOver(false);
    // The overall class is scored first here, with the fleet final not held. Each fleet boat gets
    // its qualification total plus 20, e.g. 206 9 + 20 = 29,0 and 210 19 + 20 = 39,0, so the fleet
    // keeps its qualification order.
    expectRun(run.batch(4), {{202, "5,0", 1},
                             {201, "6,0", 2},
                             {204, "12,0", 3},
                             {203, "16,0", 4},
                             {205, "16,0", 5},
                             {206, "29,0", 6},
                             {207, "34,0", 7},
                             {208, "35,0", 8},
                             {209, "37,0", 9},
                             {210, "39,0", 10}});
    for (int boat = 206; boat <= 210; ++boat) {
        SCOPED_TRACE(boat);
        EXPECT_EQ(points(boat, 4), QStringLiteral("20,0 "));
        // The rows written for the boats without one carry the sailed rank 0.
        if (boat != 207) {
            // 207 already had its empty row from takeOver, so its sailed rank is not checked.
            EXPECT_EQ(resultText(keys[boat], 4, "GesegRang"), QStringLiteral("0"));
        }
    }
    // Scoring the fleet class afterwards gives the same totals and ranks that the overall class
    // found.
    expectRun(run.batch(3),
              {{206, "29,0", 6}, {207, "34,0", 7}, {208, "35,0", 8}, {209, "37,0", 9}, {210, "39,0", 10}});
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
} // namespace scoring::test
