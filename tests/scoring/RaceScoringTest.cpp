/*
 * Checks how one race is scored. `countRace` counts the boats, `orderRace` sorts them by result
 * with ties kept in their earlier order, and `scoreRace` gives points and computed ranks under LPS
 * or BPS. `scoreRace` uses the counters and fills the legend flags of the codes it meets. It also
 * checks `bonusPoints` and `bonusRank`, taking over the stored points of a fixed race, and the
 * points text with its one decimal, its parentheses and its code mark.
 */
#include "scoring/core/RaceScoring.h"

#include "Builders.h"
#include "platform/DecimalText.h"
#include "scoring/core/SeriesScoring.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace scoring;
using namespace scoring::test;

namespace {

// Holds everything one scored race leaves behind: the reordered entries, the counters and the
// legend flags.
struct RaceRun {
    std::vector<ScoringEntry> entries;
    RaceCounters counters;
    LegendFlags legend;
};

// Boats A, B, C ... with the given results in race 1 (corrected times given, not computed),
// scored as the run scores a race.
RaceRun scoreFirstRace(const std::vector<std::string>& results, const SeriesSettings& settings)
{
    RaceRun run;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // Boats are named A, B, C and so on after their index.
        ScoringEntry entry = boat(std::string(1, static_cast<char>('A' + i)));
        entry.race(1) = result(results[i]);
        run.entries.push_back(entry);
    }
    // Counting comes before ordering and scoring, because `scoreRace` takes these counters for the
    // points of the codes.
    run.counters = countRace(run.entries, 1);
    orderRace(run.entries, 1, settings.rules);
    scoreRace(run.entries, 1, settings, run.counters, run.legend);
    return run;
}

// The given leading results followed by finishers ranked on up to the fleet size.
std::vector<std::string> fleet(std::vector<std::string> lead, int size)
{
    // Appends plain ranks from the lead's length + 1 up to `size`: fleet({"DNF"}, 10) is DNF, 2, 3
    // and so on up to 10.
    for (int rank = static_cast<int>(lead.size()) + 1; rank <= size; ++rank) {
        lead.push_back(std::to_string(rank));
    }
    return lead;
}

// The status character selects the kind of race. The default is '1'; the tests use '3' for a final
// race and '4' for a fleet final.
SeriesSettings race1(PointsSystem system, char status = '1')
{
    SeriesSettings settings = settingsWithRaces(1, status);
    settings.rules.pointsSystem = system;
    return settings;
}

// The boat letter, the expected points and the computed rank, where 0 means no rank.
struct Expect {
    char boat;
    float points;
    int rank;
};

} // namespace

TEST(RaceScoring, GivesPointsAndComputedRanks)
{
    // N is the number of boats entered and A the number of DNA boats. With N = 10 and A = 1, LPS
    // gives a DNF 10 - 1 + 1 = 10 points and the DNA 11 points. BPS turns places into bonus
    // points, so a DNF on place 11 gets bonusPoints(11) = 17. For the only boat, place 2 gives 3
    // points.
    const SeriesSettings lps = race1(PointsSystem::Lps);
    const SeriesSettings bps = race1(PointsSystem::Bps);
    SeriesSettings bpsHandicap = bps;
    bpsHandicap.rules.scoringType = 'Y';
    bpsHandicap.rules.resultType = 'Z';
    // The expected values imply a multiplier of 2 here. Place 3 gives 6, and a DNF on 4 - 0 + 1 =
    // 5 gives 10.
    SeriesSettings finalRace = race1(PointsSystem::Lps, '3');
    // A fleet final adds 20 to the weighted points: place 1 gives 2 + 20 and DNC gives 5 x 2 + 20.
    // The RDG keeps its entered 2 unweighted.
    SeriesSettings fleetFinal = race1(PointsSystem::Lps, '4');
    SeriesSettings fleetFinalNotHeld = fleetFinal;
    fleetFinalNotHeld.fleetFinalNotHeld = true;
    SeriesSettings groupSplit = lps;
    // With a base of 20, LPS codes count from the largest group. A DNF scores 20 + 1, and the ZFP
    // penalty is 20% of 20, which is 4 places, giving 2 + 4 = 6. DNA still scores N + 1 = 6.
    groupSplit.groupCodeBase = 20;
    // The average of the bonus points for places 2, 3 and 4, shared by the three boats that are
    // level.
    const float threeWay = (3.0f + 5.7f + 8.0f) / 3.0f;

    // The ZFP cases fit a penalty of 20% of N places per penalty, rounded. At N = 10, place 4 with
    // 1 penalty becomes 6 and place 8 with 3 penalties becomes 14, which is capped at 11. N = 12,
    // 13 and 15 give 2.4, 2.6 and 3.0 places. Boats after a ZFP keep their own points.
    struct Case {
        const char* name;
        SeriesSettings settings;
        std::vector<std::string> results;
        std::vector<Expect> expected;
    } cases[] = {
        {"LPS: DNF scores N - A + 1, DNA N + 1",
         lps,
         {"1", "2", "3", "4", "5", "6", "7", "DNF", "DNF", "DNA"},
         {{'A', 1, 1}, {'G', 7, 7}, {'H', 10, 0}, {'I', 10, 0}, {'J', 11, 0}}},
        {"BPS: bonus points, a DNF scores place N + 1",
         bps,
         fleet({}, 9),
         {{'A', 0, 1}, {'B', 3, 2}, {'C', 5.7f, 3}, {'D', 8, 4}, {'E', 10, 5}, {'F', 11.7f, 6}, {'G', 13, 7}}},
        {"BPS: DNF in a fleet of ten", bps, fleet({"DNF"}, 10), {{'A', 17, 0}, {'B', 0, 1}}},
        {"BPS: the only boat retires", bps, {"DNF"}, {{'A', 3, 0}}},
        {"BPS: DNA on place N + 1, others on N - A + 1", bps, {"1", "2", "DNA", "DNS"}, {{'C', 10, 0}, {'D', 8, 0}}},
        {"LPS: ZFP 4th with one penalty", lps, fleet({"1", "2", "3", "ZFP 4/1"}, 10), {{'D', 6, 6}, {'E', 5, 5}}},
        {"LPS: ZFP 8th with three penalties is capped at N + 1",
         lps,
         fleet({"1", "2", "3", "4", "5", "6", "7", "ZFP 8/3"}, 10),
         {{'H', 11, 11}, {'I', 9, 9}}},
        {"LPS: ZFP 2.4 places round to 2", lps, fleet({"ZFP 1/1"}, 12), {{'A', 3, 3}}},
        {"LPS: ZFP 2.6 places round to 3", lps, fleet({"ZFP 1/1"}, 13), {{'A', 4, 4}}},
        {"LPS: ZFP 3.0 places stay 3", lps, fleet({"ZFP 1/1"}, 15), {{'A', 4, 4}}},
        {"BPS: ZFP place from N - A, capped at N - A + 1",
         bps,
         {"1", "ZFP 2/1", "3", "DNA", "ZFP 3/3"},
         {{'B', 5.7f, 3}, {'C', 5.7f, 3}, {'E', 10, 5}}},
        {"LPS: dead heat for third", lps, {"1", "2", "3", "3", "5"}, {{'C', 3.5f, 3}, {'D', 3.5f, 3}, {'E', 5, 5}}},
        {"BPS: three boats level on corrected time",
         bpsHandicap,
         {"c3000", "c3100", "c3100", "c3100", "c3300"},
         {{'A', 0, 1}, {'B', threeWay, 2}, {'C', threeWay, 2}, {'D', threeWay, 2}, {'E', 10, 5}}},
        {"a ZFP never dead-heats with a finisher of the same rank",
         lps,
         {"1", "2", "3", "ZFP 3/1", "4"},
         {{'C', 3, 3}, {'D', 5, 5}, {'E', 5, 5}}},
        {"an RDG with a rank never dead-heats either",
         lps,
         {"1", "2", "RDG 2 =1.5", "3"},
         {{'B', 2, 2}, {'C', 1.5f, 2}, {'D', 4, 4}}},
        {"LPS: RDG 4.5 ranks 4 (halves to even)", lps, {"1", "RDG =4.5", "2"}, {{'B', 4.5f, 4}, {'C', 2, 2}}},
        {"BPS: RDG 4.5 is no bonus value and gets no rank", bps, {"1", "RDG =4.5", "2"}, {{'B', 4.5f, 0}}},
        {"BPS: RDG 13 ranks 7", bps, {"1", "RDG =13"}, {{'B', 13, 7}}},
        {"SCP and DPL score their entered points",
         lps,
         {"1", "SCP 2 =4", "DPL =3", "3"},
         {{'B', 4, 4}, {'C', 3, 3}, {'D', 3, 3}}},
        {"final race: points times the multiplier", finalRace, {"1", "2", "3", "DNF"}, {{'C', 6, 3}, {'D', 10, 0}}},
        {"fleet final: points times the multiplier plus 20",
         fleetFinal,
         {"1", "2", "DNC", "RDG =2"},
         {{'A', 22, 1}, {'C', 30, 0}, {'D', 2, 2}}},
        {"fleet final not held: 20 points for every boat, with or without a result",
         fleetFinalNotHeld,
         {"", "", "1", "DNC"},
         {{'A', 20, 0}, {'B', 20, 0}, {'C', 20, 0}, {'D', 20, 0}}},
        {"group split: LPS codes scored on the largest group",
         groupSplit,
         {"1", "ZFP 2/1", "DNF", "DNA", "3"},
         {{'B', 6, 6}, {'C', 21, 0}, {'D', 6, 0}, {'E', 3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RaceRun run = scoreFirstRace(c.results, c.settings);
        for (const Expect& e : c.expected) {
            SCOPED_TRACE(std::string("boat ") + e.boat);
            // Boats are looked up by name because scoring has reordered the entries.
            const ScoringEntry& entry = find(run.entries, std::string(1, e.boat));
            EXPECT_FLOAT_EQ(entry.race(1).points, e.points);
            EXPECT_EQ(entry.race(1).computedRank, e.rank);
            // Only race 1 is scored, so the total must equal that race's points.
            EXPECT_FLOAT_EQ(entry.totalPoints, e.points);
        }
    }
}

TEST(RaceScoring, BonusPointsAndTheirRanks)
{
    struct Case {
        int place;
        float points;
    } cases[] = {{1, 0}, {2, 3}, {3, 5.7f}, {4, 8}, {5, 10}, {6, 11.7f}, {7, 13}, {20, 26}};
    // Above place 6 the points are the place + 6: 7 gives 13 and 20 gives 26. `bonusRank` turns
    // each of these values back into its place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_FLOAT_EQ(bonusPoints(c.place), c.points);
        EXPECT_EQ(bonusRank(bonusPoints(c.place)), c.place);
    }
    // Values that are no bonus value between the places get no rank, as 4.5 and 1.0 show.
    EXPECT_EQ(bonusRank(4.5f), 0);
    EXPECT_EQ(bonusRank(1.0f), 0);
    EXPECT_EQ(bonusRank(12.5f), 6); // above 11.7: integer part - 6
}

TEST(RaceOrder, PutsCodedBoatsAfterTheFinishersInCodeOrder)
{
    const SeriesSettings settings = race1(PointsSystem::Lps);
    // F (ZFP 1/1) stays ahead of D (2). B (RDG without a place) comes next, followed by the codes
    // in the order G, C, E, A.
    const RaceRun run = scoreFirstRace({"DNA", "RDG =3", "DNF", "2", "DNC", "ZFP 1/1", "SCP"}, settings);
    // ZFP keeps its place; RDG without a place and the codes follow in the order of the code list.
    EXPECT_EQ(keys(run.entries), (std::vector<std::string>{"F", "D", "B", "G", "C", "E", "A"}));
}

TEST(RaceOrder, EqualKeysKeepTheOrderOfThePreviousRace)
{
    const SeriesSettings settings = settingsWithRaces(2);
    // Race 1 gives B, C, A. In race 2, A and B are both DNF, so they keep their race-1 order after
    // C.
    std::vector<ScoringEntry> entries{boat("A", {"3", "DNF"}), boat("B", {"1", "DNF"}), boat("C", {"2", "1"})};
    orderRace(entries, 1, settings.rules);
    EXPECT_EQ(keys(entries), (std::vector<std::string>{"B", "C", "A"}));
    orderRace(entries, 2, settings.rules);
    EXPECT_EQ(keys(entries), (std::vector<std::string>{"C", "B", "A"}));

    // A class scored by sailed time orders by time, a handicap class by corrected time.
    ClassRules byTime;
    // `resultType` 'Z' orders by sailed time, so B (t3000) comes first. Adding `scoringType` 'Y'
    // switches to corrected time, so A (c3000) comes first.
    byTime.resultType = 'Z';
    std::vector<ScoringEntry> timed{boat("A", {"1 t4000 c3000"}), boat("B", {"2 t3000 c4000"})};
    orderRace(timed, 1, byTime);
    EXPECT_EQ(keys(timed), (std::vector<std::string>{"B", "A"}));
    ClassRules handicap = byTime;
    handicap.scoringType = 'Y';
    orderRace(timed, 1, handicap);
    EXPECT_EQ(keys(timed), (std::vector<std::string>{"A", "B"}));
}

TEST(RaceCounters, CountEnteredStartedAndFinishedBoats)
{
    // The expected counters list entered, started, finished and dna, followed by two fields that
    // are not compared here.
    struct Case {
        const char* name;
        std::vector<std::string> results;
        RaceCounters expected;
    } cases[] = {
        {"finishers and non-finishers", {"1", "2", "DNF", "OCS", "DGM"}, {5, 5, 2, 0, 0, 0}},
        {"non-starters and DNA are neither started nor finished", {"1", "DNS", "DNC", "DNA"}, {4, 1, 1, 1, 0, 0}},
        {"placed codes finish with a rank or time, else only start",
         {"RDG 3 =2", "ZFP t100", "SCP =1", "DPL =1"},
         {4, 4, 2, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScoringEntry> entries;
        for (const auto& r : c.results) {
            // Every boat is named "X", since only the counts matter.
            entries.push_back(boat("X", {r.c_str()}));
        }
        const RaceCounters counters = countRace(entries, 1);
        EXPECT_EQ(counters.entered, c.expected.entered);
        EXPECT_EQ(counters.started, c.expected.started);
        EXPECT_EQ(counters.finished, c.expected.finished);
        EXPECT_EQ(counters.dna, c.expected.dna);
    }
}

TEST(RaceCounters, KeepTheCodePointsAfterTheFinalRaceWeighting)
{
    // Status '3' is a final race, here with multiplier 1.5. With N = 4 and A = 1, DNF scores (4 -
    // 1 + 1) x 1.5 = 6 and DNA scores 5 x 1.5 = 7.5.
    SeriesSettings settings = race1(PointsSystem::Lps, '3');
    settings.pointMultiplier = 1.5f;
    const RaceRun run = scoreFirstRace({"1", "DNF", "DNA", "2"}, settings);
    EXPECT_FLOAT_EQ(run.counters.codePoints, 6.0f); // (N - A + 1) x 1.5
    EXPECT_FLOAT_EQ(run.counters.dnaPoints, 7.5f);  // (N + 1) x 1.5

    // Under BPS a DNS is on place N - A + 1 = 4, which gives 8, and a DNA is on place N + 1 = 5,
    // which gives 10.
    const RaceRun bps = scoreFirstRace({"1", "DNS", "DNA", "2"}, race1(PointsSystem::Bps));
    EXPECT_FLOAT_EQ(bps.counters.codePoints, 8.0f); // place 4
    EXPECT_FLOAT_EQ(bps.counters.dnaPoints, 10.0f); // place 5
}

TEST(RaceScoring, SetsTheLegendFlagsOfTheCodesUsed)
{
    struct Case {
        const char* code;
        LegendFlags expected;
    } cases[] = {
        {"RDG =1", {false, true, false, false, false, false, false}},
        {"SCP =1", {false, false, true, false, false, false, false, true}},
        {"DPL =1", {false, false, true, false, false, false, true}},
        {"ZFP 2/1", {false, false, false, true, false, false, false}},
        {"DNE", {false, false, false, false, true, false, false}},
        {"DNC", {false, false, false, false, true, false, false}},
        {"DNA", {false, false, false, false, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each code is scored behind one finisher, and only the seven flags compared below are
        // checked.
        const LegendFlags flags = scoreFirstRace({"1", c.code}, race1(PointsSystem::Lps)).legend;
        EXPECT_EQ(flags.rdg, c.expected.rdg);
        EXPECT_EQ(flags.scpOrDpl, c.expected.scpOrDpl);
        EXPECT_EQ(flags.zfp, c.expected.zfp);
        EXPECT_EQ(flags.nonFinisher, c.expected.nonFinisher);
        EXPECT_EQ(flags.dna, c.expected.dna);
        EXPECT_EQ(flags.dpl, c.expected.dpl);
        EXPECT_EQ(flags.scp, c.expected.scp);
    }
}

TEST(RaceScoring, FixedRaceTakesItsStoredPoints)
{
    // The stored texts are taken as points. The DNF has 4 points and the RDG has 1.5.
    std::vector<ScoringEntry> entries{scoredBoat("A", {"2.5"}), scoredBoat("B", {"DNF 4"}),
                                      scoredBoat("C", {"RDG 1.5"})};
    // A starting total of 1 shows that the race points are added to it, not written over it: 1 +
    // 2.5 = 3.5 and 1 + 4 = 5.
    for (auto& entry : entries) {
        entry.totalPoints = 1.0f;
    }
    RaceCounters counters;
    LegendFlags legend;
    takeFixedRace(entries, 1, counters, legend);
    EXPECT_FLOAT_EQ(entries[0].totalPoints, 3.5f);
    EXPECT_FLOAT_EQ(entries[1].totalPoints, 5.0f);
    EXPECT_FLOAT_EQ(entries[1].race(1).points, 4.0f);
    // A DNF's stored points also go into the code points of the counters.
    EXPECT_FLOAT_EQ(counters.codePoints, 4.0f);
    EXPECT_TRUE(legend.nonFinisher);
    EXPECT_TRUE(legend.rdg);
}

TEST(RaceScoring, WritesThePointsTextWithItsMark)
{
    // Points have one decimal with a comma. A negative value is written in parentheses with a
    // leading blank. The last character is the code mark: w for RDG, s for SCP, d for DPL, z for
    // ZFP, and a blank otherwise.
    struct Case {
        const char* result;
        const char* text;
    } cases[] = {
        {"3", "3,0 "},
        {"DNF -17", " (17,0) "},
        {"RDG 4.5", "4,5w"},
        {"RDG -4.5", " (4,5)w"},
        {"SCP 6", "6,0s"},
        {"DPL 6", "6,0d"},
        {"ZFP 6", "6,0z"},
        {"5.5666666", "5,6 "},
        // Halves of the decimal value round away from zero, whichever side the float lies on.
        {"4.35", "4,4 "},
        {"12.35", "12,4 "},
        {"DNF -4.35", " (4,4) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(racePointsText(scored(c.result)), c.text);
    }
    // A plain RDG that has points set by hand is written without a mark.
    RaceResult withoutPoints = result("RDG");
    withoutPoints.points = 2.0f;
    EXPECT_EQ(racePointsText(withoutPoints), "2,0 ");
}

// Checks every half point from 0 to 10000 against the platform's fixed-decimal text, with the dot
// replaced by a comma.
TEST(RaceScoring, WritesWholeAndHalfPointsAsTheGeneralRounding)
{
    // Whole and half points are written without the general rounding: the texts must not differ.
    for (int halves = 0; halves <= 20000; ++halves) {
        RaceResult result;
        result.points = static_cast<float>(halves) / 2.0f;
        std::string number = platform::numbers::fixedDecimalText(result.points, 1);
        std::replace(number.begin(), number.end(), '.', ',');
        // ASSERT stops at the first value that differs, and the failure names its `halves`.
        ASSERT_EQ(racePointsText(result), number + " ") << halves;
        result.points = -result.points;
        // Zero is skipped on the negative side, since -0 has no parenthesised form to compare.
        if (halves > 0) {
            ASSERT_EQ(racePointsText(result), " (" + number + ") ") << halves;
        }
    }
}
