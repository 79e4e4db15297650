#include "scoring/core/SeriesScoring.h"

#include "Builders.h"
#include "scoring/core/Legend.h"
#include "scoring/core/RaceScoring.h"

#include <gtest/gtest.h>

using namespace scoring;
using namespace scoring::test;

// Six boats, four races, low-point system, one discard, ranking list on. Worked by hand:
//
//   race 1: A 1, C 2, B 3, D 4, E 5, F DNF
//   race 2: B 1, D 2, C 3, A 4, F 5, E DNC
//   race 3: C 1, A 2, E 3rd with ZFP x1, B 4, D 5, F 6
//   race 4: D 1, F 2, A 3, E 4, B RDG 2 points (no place), C DNE
//
// N = 6, no DNA: codes score N + 1 = 7. ZFP: 3rd + round(0.2 x 6 x 1 = 1.2) = 4 points, rank 4.
//
//        r1   r2   r3   r4    sum  discard            total
//   A     1    4    2    3     10  4 (r2)                 6
//   B     3    1    4    2w    10  4 (r3)                 6
//   C     2    3    1    7     13  3 (r2; DNE never)     10
//   D     4    2    5    1     12  5 (r3)                 7
//   E     5    7    4z   4     20  7 (r2)                13
//   F     7    5    6    2     20  7 (r1)                13
//
// Race 4 leaves the order D F A E B C; sorting by total keeps A before B and F before E.
// A and B: places {1, 2, 3} each (B's redress counts as place 2, discards do not count) -> last
// race: B 2 beats A 3, so B moves up. F {2, 5, 6} beats E {4, 4, 5} on second places and stays.
// Final order B A D C F E, ranks 1 to 6, all six are series starters (S = 6), so the
// ranking-list points are (7 - rank) x 100 / 6.
TEST(SeriesScoring, HandCheckedSeriesWithDiscardCodesAndALastRaceTie)
{
    std::vector<ScoringEntry> entries{
        boat("A", {"1", "4", "2", "3"}), boat("B", {"3", "1", "4", "RDG =2"}),    boat("C", {"2", "3", "1", "DNE"}),
        boat("D", {"4", "2", "5", "1"}), boat("E", {"5", "DNC", "ZFP 3/1", "4"}), boat("F", {"DNF", "5", "6", "2"}),
    };
    SeriesSettings settings = settingsWithRaces(4);
    settings.rules.discards = 1;
    settings.rules.rankingList = true;

    const SeriesResult result = scoreSeries(entries, settings);

    EXPECT_EQ(keys(entries), (std::vector<std::string>{"B", "A", "D", "C", "F", "E"}));
    const float totals[] = {6, 6, 7, 10, 13, 13};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].key);
        EXPECT_FLOAT_EQ(entries[i].totalPoints, totals[i]);
        EXPECT_EQ(entries[i].seriesRank, static_cast<int>(i) + 1);
        EXPECT_FLOAT_EQ(entries[i].rankingListPoints, static_cast<float>(6 - i) * 100.0f / 6.0f);
        EXPECT_GT(entries[i].tieMarker, -1000.0f);
    }

    struct RaceCheck {
        const char* boat;
        int race;
        int computedRank;
        const char* text;
    } races[] = {
        {"A", 2, 4, " (4,0) "}, {"B", 4, 2, "2,0w"},    {"C", 4, 0, "7,0 "},    {"C", 2, 3, " (3,0) "},
        {"E", 3, 4, "4,0z"},    {"E", 2, 0, " (7,0) "}, {"F", 1, 0, " (7,0) "}, {"D", 3, 5, " (5,0) "},
    };
    for (const auto& r : races) {
        SCOPED_TRACE(std::string(r.boat) + " race " + std::to_string(r.race));
        const RaceResult& race = find(entries, r.boat).race(r.race);
        EXPECT_EQ(race.computedRank, r.computedRank);
        EXPECT_EQ(racePointsText(race), r.text);
    }

    EXPECT_EQ(result.starters, 6);
    EXPECT_EQ(result.countedRaces, 4);
    struct Counted {
        int started;
        int finished;
        float codePoints;
    } counted[] = {{6, 5, 7}, {5, 5, 7}, {6, 6, 0}, {6, 4, 7}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r + 1);
        const RaceCounters& c = result.counters[static_cast<std::size_t>(r)];
        EXPECT_EQ(c.entered, 6);
        EXPECT_EQ(c.started, counted[r].started);
        EXPECT_EQ(c.finished, counted[r].finished);
        EXPECT_FLOAT_EQ(c.codePoints, counted[r].codePoints);
    }
    EXPECT_EQ(composeLegend(result.legend, Language::German),
              "( ) = Streicher\nw = Wiedergutmachung (RDG)\nz = Z-Flaggenstrafe (ZFP)");
    EXPECT_TRUE(result.messages.empty());
}

TEST(SeriesScoring, HandicapClassIsOrderedByCorrectedTime)
{
    auto yacht = [](const char* name, int yardstick, int sailed) {
        ScoringEntry entry = boat(name);
        entry.yardstick = yardstick;
        entry.race(1).sailedTime = sailed;
        return entry;
    };
    std::vector<ScoringEntry> entries{
        yacht("A", 100, 3600),     // 3600
        yacht("B", 110, 3900),     // 3545.45 -> 3545
        yacht("C", 90, 3200),      // 3555.56 -> 3556
        yacht("D", 95, 95 * 3600), // capped at 359999
    };
    SeriesSettings settings = settingsWithRaces(1);
    settings.rules.scoringType = 'Y';
    settings.rules.resultType = 'Z';

    const SeriesResult result = scoreSeries(entries, settings);
    EXPECT_EQ(keys(entries), (std::vector<std::string>{"B", "C", "A", "D"}));
    EXPECT_EQ(entries[0].race(1).correctedTime, 3545);
    EXPECT_EQ(entries[3].race(1).correctedTime, 359999);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].kind, Message::Kind::CorrectedTimeCapped);
}

// Time-on-distance over 5.5 nm with PLD 600 gives every boat an allowance of 3300 s: a fast boat
// ends below 0, and a boat without a time must not be ordered by the allowance alone.
TEST(SeriesScoring, TimeOnDistanceOrdersBoatsWithoutTimeAfterTheFinishers)
{
    auto yacht = [](const char* name, const char* result) {
        ScoringEntry entry = boat(name, {result});
        entry.plt = 1.0f;
        entry.pld = 600.0f;
        return entry;
    };
    std::vector<ScoringEntry> entries{yacht("redress", "RDG =2.5"), yacht("slow", "t3600"), yacht("retired", "DNF"),
                                      yacht("fast", "t3000")};
    SeriesSettings settings = settingsWithRaces(1);
    settings.rules.scoringType = 'G';
    settings.rules.resultType = 'Z';
    settings.races[0].courseLengthNm = 5.5f;

    scoreSeries(entries, settings);
    EXPECT_EQ(keys(entries), (std::vector<std::string>{"fast", "slow", "redress", "retired"}));
    const struct {
        const char* boat;
        int corrected;
        float points;
    } expected[] = {{"fast", -300, 1.0f}, {"slow", 300, 2.0f}, {"redress", 0, 2.5f}, {"retired", 0, 5.0f}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.boat);
        EXPECT_EQ(find(entries, e.boat).race(1).correctedTime, e.corrected);
        EXPECT_FLOAT_EQ(find(entries, e.boat).race(1).points, e.points);
    }
}

TEST(SeriesScoring, FixedRacesKeepTheirStoredPoints)
{
    // Race 1 was scored in an earlier group split; only race 2 is scored now.
    std::vector<ScoringEntry> entries{boat("A", {"", "1"}), boat("B", {"", "2"})};
    entries[0].race(1) = scored("3");
    entries[1].race(1) = scored("DNF 1");
    SeriesSettings settings;
    settings.setStatuses("21");

    const SeriesResult result = scoreSeries(entries, settings);
    EXPECT_EQ(keys(entries), (std::vector<std::string>{"B", "A"}));
    EXPECT_FLOAT_EQ(find(entries, "A").race(1).points, 3.0f);
    EXPECT_FLOAT_EQ(find(entries, "A").totalPoints, 4.0f);
    EXPECT_FLOAT_EQ(find(entries, "B").totalPoints, 3.0f);
    EXPECT_FLOAT_EQ(result.counters[0].codePoints, 1.0f);
    EXPECT_TRUE(result.legend.nonFinisher);
}
