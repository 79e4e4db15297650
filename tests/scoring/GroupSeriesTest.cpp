// A group series of thirteen boats in two starting groups, scored phase by phase as the office
// would: races 1 and 2 in the first split, a new split with those races fixed, races 3 and 4,
// then gold and silver final runs. Every total and rank is the one of the hand calculation in
// data/group-series.md.

#include "RunFixture.h"

#include <QStringList>
#include <map>
#include <vector>

namespace scoring::test {
namespace {

using store::TableId;

// A result as typed: a rank or a code.
struct Result {
    // Sail number, also the key into keys; cls is the group class stored with both results.
    int boat;
    int cls;
    // Two consecutive races from the firstRace passed to addRaces; a value starting with a letter
    // is a code, any other is a finishing rank.
    const char* race[2];
};

// One row of a run in rank order: the total as stored text with a decimal comma, and the expected
// series rank.
struct Expected {
    int boat;
    const char* total;
    int rank;
};

// Builds the thirteen-boat event and keeps each boat's entry key in keys; the tests call the
// phases in the order A, B, C, with a scoring run between them.
class GroupSeries : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // The group classes start with 7 and 6 entries, the counts of 1s and 2s in firstSplit;
        // class 3 holds the overall scoring of both.
        build.addClass(1, QStringLiteral("Gruppe Gelb"), {{"GR_Wert", true}, {"Anz_Segler", 7}});
        build.addClass(2, QStringLiteral("Gruppe Blau"), {{"GR_Wert", true}, {"Anz_Segler", 6}});
        build.addClass(3, QStringLiteral("Gesamt"), {{"GR_Wert", true}, {"Kl_Art", QStringLiteral("S")}});
        build.setHeader({{"GrupArt", 1}, {"GrupZahl", 2}});
        // The first split: meander over the qualification ranks (boat 10x has rank x).
        const int firstSplit[] = {1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1};
        // Boat 101+i gets qualification rank i+1 and group firstSplit[i], so boats 101, 104, 105,
        // 108, 109, 112 and 113 start in class 1.
        for (int i = 0; i < 13; ++i) {
            const int boat = 101 + i;
            keys[boat] = build.addEntry(QString::number(boat), QStringLiteral("GER"), firstSplit[i],
                                        {{"QualRg", i + 1}, {"SK1", QStringLiteral("3")}});
        }
    }

    // Results of two races as result entry leaves them: the group class recorded with each.
    void addRaces(int firstRace, const std::vector<Result>& results)
    {
        for (const Result& r : results) {
            for (int i = 0; i < 2; ++i) {
                const QString value = QString::fromLatin1(r.race[i]);
                // Any code goes into the DNF field, so DNC is stored there too; ranks go to
                // GesegRang.
                const bool code = value.at(0).isLetter();
                build.addResult(keys[r.boat], firstRace + i,
                                {{code ? "DNF" : "GesegRang", value}, {"PKlGr", QString::number(r.cls)}});
            }
        }
    }

    // A new split: every boat's group class, and the entry counts the Gruppen tab recounts.
    void split(const std::map<int, int>& classOf)
    {
        // Indexed by class number, so every class in classOf must be 1 or 2; only those two
        // classes get new counts.
        int counts[3] = {};
        for (const auto& [boat, cls] : classOf) {
            build.updateEntry(keys[boat], {{"PKl", QString::number(cls)}});
            ++counts[cls];
        }
        build.updateClass(1, {{"Anz_Segler", counts[1]}});
        build.updateClass(2, {{"Anz_Segler", counts[2]}});
    }

    // The statuses the Gruppen and Wertung tabs leave: groups and overall class.
    void statuses(const char* groups, const char* overall, int discards = 0)
    {
        // Discards are set alike on all three classes, and loadClasses runs after the updates so
        // the next run sees them.
        for (int k = 1; k <= 2; ++k)
            build.updateClass(k, {{"Gewert_Wf", QString::fromLatin1(groups)}, {"Anz_Strei", discards}});
        build.updateClass(3, {{"Gewert_Wf", QString::fromLatin1(overall)}, {"Anz_Strei", discards}});
        loadClasses();
    }

    void expectRun(const ClassRun& result, const std::vector<Expected>& expected)
    {
        // When a run fails, the prompter's messages are printed to show why.
        ASSERT_TRUE(result.scored()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(result.entries.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const Expected& e = expected[i];
            SCOPED_TRACE(testing::Message() << "class " << result.classNumber << ", position " << i + 1);
            // Entries are compared position by position, and the totals and ranks the run wrote
            // back to the entry table must match as well.
            EXPECT_EQ(result.entries[i].sailNumber, std::to_string(e.boat));
            EXPECT_EQ(result.entries[i].seriesRank, e.rank);
            const QString key = keys[e.boat];
            EXPECT_EQ(entryText(key, "GesamtPk"), QString::fromLatin1(e.total));
            EXPECT_EQ(entryText(key, "GesamtRg"), QString::number(e.rank));
        }
    }

    bool groupRacesScored()
    {
        // Reads GrupWfn from the first row of the Regatta table, so the header must already have a
        // row.
        const store::Table& header = dm.table(TableId::Regatta);
        return header.rows()
            .begin()
            ->second.at(static_cast<size_t>(header.def().fieldIndex(QStringLiteral("GrupWfn"))))
            .toBool();
    }
    // Points text as stored: a trailing space for a counted race, brackets with surrounding spaces
    // for a discarded one.
    QString points(int boat, int race) const { return resultText(keys.at(boat), race, "WfPkt"); }
    QString groupClass(int boat, int race) const { return resultText(keys.at(boat), race, "PKlGr"); }

    void phaseA()
    {
        addRaces(1, {{101, 1, {"1", "2"}},
                     {104, 1, {"3", "1"}},
                     {105, 1, {"2", "4"}},
                     {108, 1, {"5", "3"}},
                     {109, 1, {"4", "7"}},
                     {112, 1, {"6", "5"}},
                     {113, 1, {"DNF", "6"}},
                     {102, 2, {"2", "3"}},
                     {103, 2, {"1", "1"}},
                     {106, 2, {"4", "2"}},
                     {107, 2, {"3", "4"}},
                     {110, 2, {"5", "6"}},
                     {111, 2, {"DNC", "5"}}});
        // The status strings gain two nonzero digits per phase, one for each race added.
        statuses("110000000000000", "220000000000000");
    }

    void phaseB()
    {
        // The phase A overall ranking dealt out by meander: ranks 1, 4, 5, 8, 9, 12 and 13 (103,
        // 102, 106, 108, 109, 111, 113) go to class 1, the rest to class 2.
        split({{103, 1},
               {102, 1},
               {106, 1},
               {108, 1},
               {109, 1},
               {111, 1},
               {113, 1},
               {101, 2},
               {104, 2},
               {105, 2},
               {107, 2},
               {112, 2},
               {110, 2}});
        // These results are recorded with the class set by the new split, not the class of races 1
        // and 2.
        addRaces(3, {{102, 1, {"1", "2"}},
                     {103, 1, {"2", "1"}},
                     {106, 1, {"3", "4"}},
                     {108, 1, {"4", "3"}},
                     {109, 1, {"5", "6"}},
                     {111, 1, {"6", "5"}},
                     {113, 1, {"7", "7"}},
                     {101, 2, {"1", "2"}},
                     {104, 2, {"2", "1"}},
                     {105, 2, {"3", "4"}},
                     {107, 2, {"4", "5"}},
                     {112, 2, {"5", "3"}},
                     {110, 2, {"DNF", "6"}}});
        statuses("221100000000000", "222200000000000");
    }

    void phaseC()
    {
        // The six best of the phase B ranking go to class 1 as gold and the other seven to class 2
        // as silver.
        build.setHeader({{"GrupArt", 3}, {"GrupGoldZahl", 6}, {"GrupGoldKlNr", 1}, {"GrupSilberKlNr", 2}});
        split({{103, 1},
               {101, 1},
               {104, 1},
               {102, 1},
               {106, 1},
               {105, 1},
               {108, 2},
               {107, 2},
               {112, 2},
               {109, 2},
               {111, 2},
               {110, 2},
               {113, 2}});
        addRaces(5, {{101, 1, {"1", "3"}},
                     {103, 1, {"2", "1"}},
                     {102, 1, {"3", "5"}},
                     {104, 1, {"4", "2"}},
                     {105, 1, {"5", "6"}},
                     {106, 1, {"DNF", "4"}},
                     {107, 2, {"1", "3"}},
                     {108, 2, {"2", "1"}},
                     {109, 2, {"3", "5"}},
                     {112, 2, {"4", "2"}},
                     {110, 2, {"5", "6"}},
                     {111, 2, {"6", "DNF"}},
                     {113, 2, {"7", "4"}}});
        // One discard applies from here, so each boat's worst of six races is bracketed.
        statuses("222211000000000", "222222000000000", 1);
    }

    std::map<int, QString> keys;
};

TEST_F(GroupSeries, firstSplitGivesCodesThePointsOfTheLargerGroup)
{
    phaseA();
    // Statuses alone are not yet a scored race; the run's write-back tells the Gruppen tab.
    EXPECT_FALSE(groupRacesScored());
    // Totals are plain sums of races 1 and 2, e.g. 101 with 1 and 2 has 3,0; 109 (4, 7) and 112
    // (6, 5) tie on 11,0 with 109 expected ahead.
    expectRun(run.batch(1), {{101, "3,0", 1},
                             {104, "4,0", 2},
                             {105, "6,0", 3},
                             {108, "8,0", 4},
                             {109, "11,0", 5},
                             {112, "11,0", 6},
                             {113, "14,0", 7}});
    expectRun(run.batch(2),
              {{103, "2,0", 1}, {102, "5,0", 2}, {106, "6,0", 3}, {107, "7,0", 4}, {110, "11,0", 5}, {111, "13,0", 6}});
    // Both codes are expected to score 8: 113's DNF in the 7-boat class 1 and 111's DNC in the
    // 6-boat class 2, so 111 totals 8 + 5 = 13.
    EXPECT_EQ(points(111, 1), QStringLiteral("8,0 "));
    EXPECT_EQ(points(113, 1), QStringLiteral("8,0 "));
    EXPECT_TRUE(groupRacesScored());

    // The overall class scores its group classes first and takes their points as fixed.
    expectRun(run.batch(3), {{103, "2,0", 1},
                             {101, "3,0", 2},
                             {104, "4,0", 3},
                             {102, "5,0", 4},
                             {106, "6,0", 5},
                             {105, "6,0", 6},
                             {107, "7,0", 7},
                             {108, "8,0", 8},
                             {109, "11,0", 9},
                             {112, "11,0", 10},
                             {110, "11,0", 11},
                             {111, "13,0", 12},
                             {113, "14,0", 13}});
    // Scoring the overall class leaves the group class stored with each result unchanged.
    EXPECT_EQ(groupClass(101, 1), QStringLiteral("1"));
    EXPECT_EQ(groupClass(102, 2), QStringLiteral("2"));
    // A consistent series raises no prompt at all.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(GroupSeries, newSplitKeepsTheEarlierRacesAsTheyWereSailed)
{
    phaseA();
    // Races 1 and 2 are scored in the first split before the new split is applied.
    ASSERT_TRUE(run.batch(3).scored());
    phaseB();
    // Totals now cover four races, e.g. 103 with 1 and 1 in the first split plus 2 and 1 in the
    // second gives 5,0.
    expectRun(run.batch(3), {{103, "5,0", 1},
                             {101, "6,0", 2},
                             {104, "7,0", 3},
                             {102, "8,0", 4},
                             {106, "13,0", 5},
                             {105, "13,0", 6},
                             {108, "15,0", 7},
                             {107, "16,0", 8},
                             {112, "19,0", 9},
                             {109, "22,0", 10},
                             {111, "24,0", 11},
                             {110, "25,0", 12},
                             {113, "28,0", 13}});
    // Each result keeps the class of the split it was sailed in, whichever class scored it since.
    EXPECT_EQ(groupClass(101, 1), QStringLiteral("1"));
    EXPECT_EQ(groupClass(101, 3), QStringLiteral("2"));
    EXPECT_EQ(groupClass(102, 2), QStringLiteral("2"));
    EXPECT_EQ(groupClass(102, 4), QStringLiteral("1"));
    // 110's DNF in race 3 takes 8,0, one above the seven boats of class 1 in the new split; its
    // total is 5 + 6 + 8 + 6 = 25.
    EXPECT_EQ(points(110, 3), QStringLiteral("8,0 "));
    // The group classes keep their statuses; the overall class has every race fixed.
    EXPECT_EQ(classText(1, "Gewert_Wf"), QStringLiteral("221100000000000"));
    EXPECT_EQ(classText(3, "Gewert_Wf"), QStringLiteral("222200000000000"));
}

// Result entry opens race 1 in the split it was sailed in, a result changes, and the race is
// scored again in its own classes before the boats return to their current ones.
TEST_F(GroupSeries, raceCorrectedInItsEarlierSplitIsScoredThere)
{
    phaseA();
    ASSERT_TRUE(run.batch(3).scored());
    phaseB();
    ASSERT_TRUE(run.batch(3).scored());
    // Read before the correction so the checks at the end show this counter untouched.
    ASSERT_EQ(protocolText(QStringLiteral("0203G1"), "SegGemeldet"), QStringLiteral("6"));

    // Mimics result entry opening race 1: each boat's current class is parked in SavePKl and PKl
    // is set to the class stored with its race-1 result.
    for (const auto& [boat, key] : keys)
        build.updateEntry(key, {{"SavePKl", entryText(key, "PKl")}, {"PKl", groupClass(boat, 1)}});
    build.updateResult(keys[102], 1, {{"GesegRang", QStringLiteral("3")}});
    build.updateResult(keys[107], 1, {{"GesegRang", QStringLiteral("2")}});
    // One run is expected for each of classes 1 and 2, and both must score.
    const std::vector<ClassRun> runs = run.rescoreRaceInSplit(1, {1, 2});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].scored() && runs[1].scored());
    EXPECT_EQ(points(102, 1), QStringLiteral("3,0 "));
    EXPECT_EQ(points(107, 1), QStringLiteral("2,0 "));
    // 111's DNC keeps its 8,0 after the rescore.
    EXPECT_EQ(points(111, 1), QStringLiteral("8,0 "));
    // The rescore leaves each result's recorded class as it was.
    EXPECT_EQ(groupClass(102, 1), QStringLiteral("2"));
    EXPECT_EQ(groupClass(101, 1), QStringLiteral("1"));
    // Statuses, discards and the counters of the other races stay as they were.
    EXPECT_EQ(classText(2, "Gewert_Wf"), QStringLiteral("221100000000000"));
    EXPECT_EQ(protocolText(QStringLiteral("0201G1"), "SegGemeldet"), QStringLiteral("6"));
    EXPECT_EQ(protocolText(QStringLiteral("0101G1"), "SegGemeldet"), QStringLiteral("7"));
    EXPECT_EQ(protocolText(QStringLiteral("0203G1"), "SegGemeldet"), QStringLiteral("6"));

    // Restores every boat's current class and empties SavePKl; loadClasses then reloads the
    // classes before the overall run.
    for (const auto& [boat, key] : keys)
        build.updateEntry(key, {{"PKl", entryText(key, "SavePKl")}, {"SavePKl", QString()}});
    loadClasses();
    // 102 now totals 3 + 3 + 1 + 2 = 9,0 and 107 totals 2 + 4 + 4 + 5 = 15,0, tying 108 (5, 3, 4,
    // 3), with 107 expected ahead.
    expectRun(run.batch(3), {{103, "5,0", 1},
                             {101, "6,0", 2},
                             {104, "7,0", 3},
                             {102, "9,0", 4},
                             {106, "13,0", 5},
                             {105, "13,0", 6},
                             {107, "15,0", 7},
                             {108, "15,0", 8},
                             {112, "19,0", 9},
                             {109, "22,0", 10},
                             {111, "24,0", 11},
                             {110, "25,0", 12},
                             {113, "28,0", 13}});
}

TEST_F(GroupSeries, goldAndSilverRunsRankSilverAfterTheGoldGroup)
{
    phaseA();
    ASSERT_TRUE(run.batch(3).scored());
    phaseB();
    ASSERT_TRUE(run.batch(3).scored());
    phaseC();
    // Gold totals drop one race: 106 has 4, 2, 3, 4, 8 and 4, so 25 less the discarded 8 gives
    // 17,0.
    expectRun(
        run.batch(1),
        {{103, "6,0", 1}, {101, "7,0", 2}, {104, "9,0", 3}, {102, "11,0", 4}, {106, "17,0", 5}, {105, "18,0", 6}});
    EXPECT_EQ(points(106, 5), QStringLiteral(" (8,0) "));
    // 103 scores 1, 1, 2, 1, 2, 1; of its two 2s the one in race 3 is bracketed, leaving 8 − 2 =
    // 6,0.
    EXPECT_EQ(points(103, 3), QStringLiteral(" (2,0) "));
    // Silver ranks continue from 7, after the six gold boats.
    expectRun(run.batch(2), {{108, "13,0", 7},
                             {107, "15,0", 8},
                             {112, "19,0", 9},
                             {109, "23,0", 10},
                             {110, "28,0", 11},
                             {111, "30,0", 12},
                             {113, "31,0", 13}});
    // 111 has 8 in both race 1 and race 6, but only race 1 is bracketed, giving 38 − 8 = 30,0.
    EXPECT_EQ(points(111, 1), QStringLiteral(" (8,0) "));
    EXPECT_EQ(points(111, 6), QStringLiteral("8,0 "));
    // The overall class orders by total alone, so silver boats 108 and 107 rank above gold boats
    // 106 and 105.
    expectRun(run.batch(3), {{103, "6,0", 1},
                             {101, "7,0", 2},
                             {104, "9,0", 3},
                             {102, "11,0", 4},
                             {108, "13,0", 5},
                             {107, "15,0", 6},
                             {106, "17,0", 7},
                             {105, "18,0", 8},
                             {112, "19,0", 9},
                             {109, "23,0", 10},
                             {110, "28,0", 11},
                             {111, "30,0", 12},
                             {113, "31,0", 13}});
    // 108 sailed in class 1 in races 1 and 3 and in silver in race 5; each result keeps its own
    // class.
    EXPECT_EQ(groupClass(108, 1), QStringLiteral("1"));
    EXPECT_EQ(groupClass(108, 3), QStringLiteral("1"));
    EXPECT_EQ(groupClass(108, 5), QStringLiteral("2"));
}

} // namespace
} // namespace scoring::test
