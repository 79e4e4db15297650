/*
 * Checks each step of series scoring on entries made by the boat, scoredBoat and scored builders.
 * applyDiscards marks discarded races and lowers the totals. rankSeries orders the entries and
 * sets tie markers, and assignSeriesRanks turns that order into ranks. placeValue and
 * placeOfBonusPoints supply the places that tie-breaks compare, seriesRankOffset shifts the ranks
 * of group and final classes, and scoreSeries runs the whole chain up to ranking-list points. Most
 * tests loop over case tables under SCOPED_TRACE, so a failure names its case.
 */
#include "scoring/core/SeriesRanking.h"

#include "Builders.h"
#include "scoring/core/Legend.h"
#include "scoring/core/SeriesScoring.h"

#include <gtest/gtest.h>

using namespace scoring;
using namespace scoring::test;

namespace {

// Default settings whose race statuses come from a string with one character for each race of the
// case, such as "1101" for four races.
SeriesSettings withStatuses(const char* statuses)
{
    SeriesSettings settings;
    settings.setStatuses(statuses);
    return settings;
}

// Takes the entry by value and sets its total directly, so a case can give a total built from the
// counted races only: X's 2 + 3 + 4 = 9, without race 3.
ScoringEntry withTotal(ScoringEntry entry, float total)
{
    entry.totalPoints = total;
    return entry;
}

// Reads seriesRank in the current entry order, so a ranking check compares ranks position by
// position.
std::vector<int> ranks(const std::vector<ScoringEntry>& entries)
{
    std::vector<int> result;
    for (const auto& entry : entries) {
        result.push_back(entry.seriesRank);
    }
    return result;
}

} // namespace

// Each case sums all race points into the total and expects applyDiscards to subtract the
// discarded ones. For 5, 9, 9, 2 with two discards, 25 minus both 9s leaves 7, with races 2 and 3
// marked. With three discards on 0, RDG 0 and 4, only the 4 goes and the total drops to 0.
TEST(Discards, DropTheWorstDiscardableRaces)
{
    struct Case {
        const char* name;
        std::vector<const char*> races;
        const char* statuses;
        int discards;
        float total;
        std::vector<int> discarded;
    } cases[] = {
        {"two discards: both 9s, the earlier first", {"5", "9", "9", "2"}, "1111", 2, 7, {2, 3}},
        {"equal worst points: the earlier race goes", {"9", "2", "9"}, "111", 1, 11, {1}},
        {"DNE is never discarded", {"3", "DNE 11", "6", "2"}, "1111", 1, 16, {3}},
        {"DGM is never discarded", {"DGM 11", "3"}, "11", 1, 11, {2}},
        {"fixed races are discarded too", {"4", "8"}, "12", 1, 4, {2}},
        {"final-series races never", {"4", "20", "8"}, "134", 1, 28, {1}},
        {"0 points are never discarded, more discards than races keep the rest", {"0", "RDG 0", "4"}, "111", 3, 0, {3}},
        {"no discards", {"5", "9"}, "11", 0, 14, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScoringEntry> entries{boat("A")};
        for (std::size_t i = 0; i < c.races.size(); ++i) {
            RaceResult& race = entries[0].race(static_cast<int>(i) + 1);
            race = scored(c.races[i]);
            entries[0].totalPoints += race.points;
        }
        SeriesSettings settings = withStatuses(c.statuses);
        settings.rules.discards = c.discards;
        LegendFlags legend;
        applyDiscards(entries, settings, legend);
        EXPECT_FLOAT_EQ(entries[0].totalPoints, c.total);
        std::vector<int> discarded;
        // Scans all kRaces slots, not only the filled ones, so a discard marked on an unused race
        // would show as an extra number.
        for (int race = 1; race <= kRaces; ++race) {
            if (entries[0].race(race).isDiscarded()) {
                discarded.push_back(race);
            }
        }
        EXPECT_EQ(discarded, c.discarded);
        // The legend's discard flag must be set exactly when some race was discarded.
        EXPECT_EQ(legend.discard, !c.discarded.empty());
    }
}

TEST(SeriesRanking, BreaksTiesByBestPlacesThenByTheLastRaces)
{
    struct Case {
        const char* name;
        const char* statuses;
        std::vector<ScoringEntry> entries; // in the order left by the last race
        std::vector<std::string> order;
    } cases[] = {
        {"lower total first, identical series keep their order",
         "11",
         {scoredBoat("A", {"5", "6"}), scoredBoat("B", {"1", "2"}), scoredBoat("C", {"5", "6"})},
         {"B", "A", "C"}},
        {"the lower total goes first, also where one decimal shows both alike: 10.0 before 10.04",
         "11",
         {scoredBoat("X", {"5.04", "5"}), scoredBoat("Y", {"1", "9"})},
         {"Y", "X"}},
        {"13.567 before 13.6", "11", {scoredBoat("X", {"6.6", "7"}), scoredBoat("Y", {"6.567", "7"})}, {"Y", "X"}},
        {"totals equal to a hundredth are tie-broken: 6.85 (BPS dead heat) both ways",
         "111",
         {scoredBoat("X", {"2", "-9", "4.85"}), scoredBoat("Y", {"1", "5.85", "-9"})},
         {"Y", "X"}},
        {"12 points each: places 1, 5, 6 beat 2, 4, 6",
         "111",
         {scoredBoat("B", {"2", "4", "6"}), scoredBoat("A", {"1", "5", "6"})},
         {"A", "B"}},
        {"more places of the first differing kind win, whatever comes after",
         "111",
         {scoredBoat("B", {"3", "3", "3"}), scoredBoat("A", {"2", "2", "5"})},
         {"A", "B"}},
        {"a discarded place does not count",
         "111",
         {scoredBoat("B", {"2", "2", "-5"}), scoredBoat("A", {"-6", "2", "2"})},
         {"A", "B"}},
        {"equal places: the last race decides, even when it is discarded",
         "111",
         {scoredBoat("P", {"1", "2", "-4"}), scoredBoat("Q", {"2", "-4", "1"})},
         {"Q", "P"}},
        {"three level: last-race points 4, 4, 2, then the race before",
         "111",
         {scoredBoat("X", {"2", "3", "4"}), scoredBoat("Y", {"3", "2", "4"}), scoredBoat("Z", {"4", "3", "2"})},
         {"Z", "Y", "X"}},
        {"races not counted are skipped on the way back",
         "1101",
         {withTotal(scoredBoat("X", {"2", "3", "1", "4"}), 9), withTotal(scoredBoat("Y", {"3", "2", "9", "4"}), 9)},
         {"Y", "X"}},
    };
    // rankSeries sorts each case's entries in place, and keys reads their names back. In the
    // three-level case every boat has 9 points and one place each of 2, 3 and 4. The last race
    // puts Z (2) before X and Y (both 4), and race 2 then puts Y (2) before X (3).
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        rankSeries(c.entries, withStatuses(c.statuses));
        EXPECT_EQ(keys(c.entries), c.order);
    }
}

TEST(SeriesRanking, BoatsLevelOnEveryRaceStayTied)
{
    // W and X, and Y and Z, sailed identical series; both pairs have the same places and totals,
    // and the last race separates the pairs.
    std::vector<ScoringEntry> entries{scoredBoat("Y", {"3", "5"}), scoredBoat("Z", {"3", "5"}),
                                      scoredBoat("W", {"5", "3"}), scoredBoat("X", {"5", "3"}),
                                      scoredBoat("V", {"9", "9"})};
    SeriesSettings settings = withStatuses("11");
    rankSeries(entries, settings);
    ASSERT_EQ(keys(entries), (std::vector<std::string>{"W", "X", "Y", "Z", "V"}));
    // A tieMarker at or below -1000 marks a boat that is level on every race with another. Equal
    // markers pair W with X and Y with Z, and the two pairs differ. V, alone on 18 points, stays
    // above -1000.
    EXPECT_LE(entries[0].tieMarker, -1000.0f);
    EXPECT_EQ(entries[0].tieMarker, entries[1].tieMarker);
    EXPECT_LE(entries[2].tieMarker, -1000.0f);
    EXPECT_EQ(entries[2].tieMarker, entries[3].tieMarker);
    EXPECT_NE(entries[1].tieMarker, entries[2].tieMarker);
    EXPECT_GT(entries[4].tieMarker, -1000.0f);

    // By default even fully tied boats get consecutive ranks, in the order rankSeries left them.
    assignSeriesRanks(entries, settings, 5);
    EXPECT_EQ(ranks(entries), (std::vector<int>{1, 2, 3, 4, 5}));

    // A qualification class gives tied boats one rank.
    settings.rules.finalRole = 1;
    // Shared ranks use up the places they cover: two boats on 1 put the next pair on 3 and V on 5.
    assignSeriesRanks(entries, settings, 5);
    EXPECT_EQ(ranks(entries), (std::vector<int>{1, 1, 3, 3, 5}));
}

// placeValue gives the place one race result counts as in a tie-break, here for a fleet of n = 10.
// A code without a place counts as n + 1 = 11, DNA counts as n + 2 = 12, and a discard counts as
// 0. The BPS cases round the points and match the table below: 5.7 rounds to 6, and bonusPlaces[6]
// is 3.
TEST(SeriesRanking, PlaceValuesOfTheTieBreak)
{
    const int n = 10;
    struct Case {
        const char* name;
        const char* result;
        PointsSystem system;
        int place;
    } cases[] = {
        {"a finisher counts its computed rank", "4", PointsSystem::Lps, 4},
        {"LPS RDG: entered points to even", "RDG 4.5", PointsSystem::Lps, 4},
        {"BPS RDG of 0 points is a first place", "RDG 0", PointsSystem::Bps, 1},
        {"BPS RDG 5.7 rounds to 6, place 3", "RDG 5.7", PointsSystem::Bps, 3},
        {"BPS SCP 12 is place 6", "SCP 12", PointsSystem::Bps, 6},
        {"BPS DPL 13 is place 7", "DPL 13", PointsSystem::Bps, 7},
        {"LPS ZFP counts its points", "ZFP 6", PointsSystem::Lps, 6},
        {"BPS ZFP 11.7 is place 6", "ZFP 11.7", PointsSystem::Bps, 6},
        {"DNA is N + 2", "DNA 11", PointsSystem::Lps, 12},
        {"other codes are N + 1", "DNF 11", PointsSystem::Lps, 11},
        {"RDG without entered points is N + 1", "RDG", PointsSystem::Lps, 11},
        {"a discarded race has no place", "-3", PointsSystem::Lps, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaceResult r = scored(c.result);
        // For the bare "RDG" case, the code is set by hand and enteredPoints is made negative, so
        // the result has the code but no entered points.
        if (std::string(c.result) == "RDG") {
            r.code = Code::RDG;
            r.enteredPoints = -1.0f;
        }
        EXPECT_EQ(placeValue(r, n, c.system), c.place);
    }
    // Indexed by points: 0 to 2 give 1, 3 to 5 give 2, then pairs share a place up to 11. From 12
    // on, each point is one place more (12 gives 6, 14 gives 8).
    const int bonusPlaces[] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8};
    for (int points = 0; points <= 14; ++points) {
        SCOPED_TRACE(points);
        EXPECT_EQ(placeOfBonusPoints(points), bonusPlaces[points]);
    }
}

// N1 with DNC and DNS and N2 with two DNCs are not starters. So starters is 8, and both get rank
// 9, one after the last starter.
TEST(SeriesRanks, BoatsAfterTheStartersShareTheNextRank)
{
    // Ten boats, eight of them started at least once.
    std::vector<ScoringEntry> entries;
    for (int i = 1; i <= 8; ++i) {
        const std::string place = std::to_string(i);
        entries.push_back(boat("S" + place, {place.c_str(), place.c_str()}));
    }
    entries.push_back(boat("N1", {"DNC", "DNS"}));
    entries.push_back(boat("N2", {"DNC", "DNC"}));
    const SeriesResult result = scoreSeries(entries, settingsWithRaces(2));
    EXPECT_EQ(result.starters, 8);
    EXPECT_EQ(ranks(entries), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 9}));
}

TEST(SeriesRanks, OffsetsOfGroupAndFinalSeriesClasses)
{
    const GroupSplit goldSilver{3, 30, 5};
    FinalSeries oneFleet;
    oneFleet.finalBoats = 10;
    oneFleet.fleetGroup1Class = 7;
    oneFleet.overallClass = 12;
    FinalSeries twoFleets = oneFleet;
    twoFleets.fleetGroups = 2;
    twoFleets.fleetOverallClass = 11;

    struct Case {
        const char* name;
        int classNumber;
        int role;
        GroupSplit groups;
        FinalSeries finalSeries;
        std::optional<int> offset;
    } cases[] = {
        {"silver group after the gold group", 5, 0, goldSilver, oneFleet, 30},
        {"gold group ranks normally", 4, 0, goldSilver, oneFleet, std::nullopt},
        {"silver class before the final runs", 5, 0, GroupSplit{2, 30, 5}, oneFleet, std::nullopt},
        {"the only fleet group after the final boats", 7, 4, {}, oneFleet, 10},
        {"fleet group 1 of several ranks normally", 7, 4, {}, twoFleets, std::nullopt},
        {"fleet-final overall class after the final boats", 11, 5, {}, twoFleets, 10},
        {"overall class from 1 for every boat", 12, 5, {}, twoFleets, 0},
        {"ordinary class", 1, 0, {}, oneFleet, std::nullopt},
    };
    // An empty optional means the class ranks from 1 on its own. The one-fleet and two-fleet
    // finals differ only in fleetGroups and fleetOverallClass, and that difference decides whether
    // class 7 is shifted by the 10 final boats.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seriesRankOffset(c.classNumber, c.role, c.groups, c.finalSeries), c.offset);
    }

    // With an offset every boat is ranked by position, non-starters included.
    std::vector<ScoringEntry> entries{boat("A"), boat("B"), boat("C")};
    SeriesSettings settings;
    settings.rankOffset = 30;
    // With rankOffset 30, boats without races are still ranked by position: 30 + 1, 30 + 2, 30 +
    // 3.
    assignSeriesRanks(entries, settings, 1);
    EXPECT_EQ(ranks(entries), (std::vector<int>{31, 32, 33}));
}

// Twenty boats finish 1 to 20 in one race. The expected values fall by 100 / S per rank from 100
// for the winner. With S = 20, B20 gets 5; with a DPL or SCP boat added, S is 21 and that last
// boat gets 100 / 21. The blocks share settings, so the 1.2 factor set in the third block still
// applies in the fourth.
TEST(RankingListPoints, ScaleTheRankToHundredPerStarter)
{
    std::vector<ScoringEntry> fleet;
    for (int i = 1; i <= 20; ++i) {
        const std::string place = std::to_string(i);
        fleet.push_back(boat("B" + place, {place.c_str()}));
    }
    SeriesSettings settings = settingsWithRaces(1);
    settings.rules.rankingList = true;
    {
        std::vector<ScoringEntry> entries = fleet;
        // A DNC boat is not a starter: it gets 0 and leaves S at 20, so B20 still gets 5.
        entries.push_back(boat("absent", {"DNC"}));
        scoreSeries(entries, settings);
        EXPECT_FLOAT_EQ(find(entries, "B1").rankingListPoints, 100.0f);
        EXPECT_FLOAT_EQ(find(entries, "B20").rankingListPoints, 5.0f);
        EXPECT_FLOAT_EQ(find(entries, "absent").rankingListPoints, 0.0f);
    }
    {
        // A DPL alone makes a series starter (S = 21) and earns the points of its rank, as SCP does.
        for (const char* code : {"DPL =22", "SCP =22"}) {
            SCOPED_TRACE(code);
            std::vector<ScoringEntry> entries = fleet;
            entries.push_back(boat("penalised", {code}));
            scoreSeries(entries, settings);
            EXPECT_FLOAT_EQ(find(entries, "B1").rankingListPoints, 100.0f);
            EXPECT_FLOAT_EQ(find(entries, "penalised").rankingListPoints, 100.0f / 21.0f);
        }
    }
    {
        std::vector<ScoringEntry> entries = fleet;
        // The factor scales every value: 100 × 1.2 = 120 and 5 × 1.2 = 6.
        settings.rules.rankingFactor = 1.2f;
        scoreSeries(entries, settings);
        EXPECT_FLOAT_EQ(find(entries, "B1").rankingListPoints, 120.0f);
        EXPECT_FLOAT_EQ(find(entries, "B20").rankingListPoints, 6.0f);
    }
    {
        // Nothing left to rank once the discards take every race.
        std::vector<ScoringEntry> entries = fleet;
        // One discard with one race leaves no counted race, so even the winner gets 0, whatever
        // the factor.
        settings.rules.discards = 1;
        scoreSeries(entries, settings);
        EXPECT_FLOAT_EQ(find(entries, "B1").rankingListPoints, 0.0f);
    }
}

TEST(Legend, ListsTheMarksUsedInGermanOrEnglish)
{
    struct Case {
        LegendFlags flags;
        const char* german;
        const char* english;
    } cases[] = {
        {{}, "", ""},
        {{true, false, false, false, false, false, false}, "( ) = Streicher", "( ) = Discards"},
        {{true, true, true, true, true, true, false, true},
         "( ) = Streicher\nw = Wiedergutmachung (RDG)\ns = Wertungsstrafe (SCP)\nz = Z-Flaggenstrafe (ZFP)",
         "( ) = Discards\nw = Redress given (RDG)\ns = Scoring Penalty (SCP)\nz = Z-Flag Penalty (ZFP)"},
        {{false, false, true, false, false, false, true},
         "d = Discretionary Penalty (DPL)",
         "d = Discretionary Penalty (DPL)"},
        {{false, false, true, false, false, false, true, true},
         "d = Discretionary Penalty (DPL)\ns = Wertungsstrafe (SCP)",
         "d = Discretionary Penalty (DPL)\ns = Scoring Penalty (SCP)"},
        {{false, false, false, false, true, true, false}, "", ""},
    };
    // composeLegend joins one line per set flag with newlines, in a fixed order. The DPL line
    // reads the same in both languages, the eighth flag adds the SCP line, and the fifth and sixth
    // flags alone add nothing. Flags left out of a braced list stay false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.german);
        EXPECT_EQ(composeLegend(c.flags, Language::German), c.german);
        EXPECT_EQ(composeLegend(c.flags, Language::English), c.english);
    }
}
