/*
 * Checks that scoreSeries, given an Explanation, records for the boats asked for how each race
 * score, discard and tie was reached, and that explanationLines turns that record into German
 * lines. Each case builds a small fleet with the boat helpers, scores it and looks for fragments
 * in the text. It then adds the recorded race points less the discards and compares the sum with
 * the total the scoring stored. Two further tests show that explaining every boat leaves the
 * result unchanged, and that rankHistory gives each boat's rank after each race.
 */
#include "scoring/core/Explanation.h"

#include "Builders.h"
#include "scoring/core/SeriesScoring.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace scoring;
using namespace scoring::test;

namespace {

// Ends every line with "\n", the last one too, so a fragment without a newline can only be found
// inside one line.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The series of the hand-checked series test (six boats, four races, one discard): B and A tie
// on 6 points and the same places, B wins on the last race; F and E tie on 13 and F has the
// better second place.
std::vector<ScoringEntry> handCheckedSeries()
{
    // With one discard: A 1 + 4 + 2 + 3 − 4 = 6; B 3 + 1 + 4 + 2 − 4 = 6; D 12 − 5 = 7; C keeps
    // its DNE of 7, discards its 3 and has 10. E has 5 + 7 + 4 + 4 − 7 = 13 and F 7 + 5 + 6 + 2 −
    // 7 = 13, giving the order B, A, D, C, F, E.
    return {
        boat("A", {"1", "4", "2", "3"}), boat("B", {"3", "1", "4", "RDG =2"}),    boat("C", {"2", "3", "1", "DNE"}),
        boat("D", {"4", "2", "5", "1"}), boat("E", {"5", "DNC", "ZFP 3/1", "4"}), boat("F", {"DNF", "5", "6", "2"}),
    };
}

// Ten boats in one race; boat X with what the case gives it, the others placed around it.
std::vector<ScoringEntry> tenBoats(const char* x)
{
    // X comes first, at index 0, and O1 to O9 follow at indices 1 to 9, so entries[9] is O9.
    std::vector<ScoringEntry> entries;
    entries.push_back(boat("X", {x}));
    // i < 3 ? i : i + 1 gives O1 place 1 and O2 place 2, then O3 place 4 up to O9 place 10,
    // leaving place 3 to X. A place of 2 for X makes a dead heat with O2.
    for (int i = 1; i <= 9; ++i) {
        entries.push_back(boat("O" + std::to_string(i), {std::to_string(i < 3 ? i : i + 1).c_str()}));
    }
    return entries;
}

// Builds a boat whose only race is a time written as "t" and the seconds, e.g. "t3600", then lets
// rate set its rating.
ScoringEntry timedBoat(const std::string& key, int seconds, const std::function<void(ScoringEntry&)>& rate)
{
    ScoringEntry entry = boat(key, {("t" + std::to_string(seconds)).c_str()});
    rate(entry);
    return entry;
}

} // namespace

// Each case scores a small class with an explanation of one boat and checks the lines that say
// why, and that the recorded race points, less the discards, add up to the total the scoring
// stored for the boat.
TEST(Explanation, SaysHowEachScoreAndTieWasDecidedAndAddsUp)
{
    // One case: a fleet, its settings, the boat to explain, text fragments to find, and the total
    // and rank expected both in the explanation and in the scored entry.
    struct Case {
        const char* name;
        std::function<std::vector<ScoringEntry>()> entries;
        std::function<SeriesSettings()> settings;
        const char* boat;
        std::vector<std::string> lines; // each must be one of the explanation's lines, or part of one
        float total;
        int rank;
    };
    const auto oneRace = [] { return settingsWithRaces(1); };
    const auto handSeries = [] {
        SeriesSettings s = settingsWithRaces(4);
        s.rules.discards = 1;
        return s;
    };
    // Returns a settings factory for one timed race with the given scoring type, result type 'Z'
    // and a 5 nm course, the distance the time-on-distance case uses.
    const auto timed = [](char type) {
        return [type] {
            SeriesSettings s = settingsWithRaces(1);
            s.rules.scoringType = type;
            s.rules.resultType = 'Z';
            s.races[0].courseLengthNm = 5.0f;
            return s;
        };
    };
    // In the first case X's SCP gives 5 points, the same as O4 on place 5, and the two have equal
    // places and points, so the tie stays. Rank 4 comes after O1, O2 and O3 on 1, 2 and 4 points.
    const std::vector<Case> cases = {
        {"scoring penalty entered as points: 3rd + 20 % of ten boats",
         [] { return tenBoats("SCP 3 =5"); },
         oneRace,
         "X",
         {"WF 1: SCP, ersegelter Platz 3, eingetragen 5,0 Punkte → Wertungsstrafe (SCP): vom Wettfahrtbüro "
          "eingetragene 5,0 Punkte (ersegelter Platz 3 + 2,0 = 20 % von 10 Booten)",
          "Summe 5,0 = 5,0 Punkte; Rang 4",
          "Gleichstand mit O4 (5,0 Punkte): nicht aufgelöst, gleiche Plätze und gleiche Punkte in jeder Wettfahrt"},
         5.0f,
         4},
        {"redress entered as points",
         [] { return tenBoats("RDG =2.5"); },
         oneRace,
         "X",
         {"WF 1: RDG, eingetragen 2,5 Punkte → Wiedergutmachung (RDG): vom Wettfahrtbüro eingetragene 2,5 Punkte"},
         2.5f,
         3},
        {"a code counts from the entries less DNA",
         [] {
             auto entries = tenBoats("DNF");
             // O9 becomes DNA, so X's DNF counts 10 entries − 1 + 1 = 10 points, and X ranks ninth
             // behind the eight placed boats.
             entries[9].race(1) = result("DNA");
             return entries;
         },
         oneRace,
         "X",
         {"WF 1: DNF → DNF: Gemeldete 10 − DNA 1 + 1 = 10,0 Punkte"},
         10.0f,
         9},
        {"dead heat for second: the points of 2 and 3 shared",
         [] { return tenBoats("2"); },
         oneRace,
         "X",
         {"WF 1: ersegelter Platz 2 → Platz", "totes Rennen von 2 Booten: 5,0 / 2 = 2,50 Punkte"},
         2.5f,
         2},
        {"the worst race discarded, the total less it",
         handCheckedSeries,
         handSeries,
         "A",
         {"WF 2: ersegelter Platz 4 → Platz 4 der Wertung = 4,0 Punkte",
          "WF 2: gestrichen (1. Streicher: die meisten Punkte, bei gleichen Punkten die frühere WF)",
          "Summe 10,0 − Streicher 4,0 = 6,0 Punkte; Rang 2"},
         6.0f,
         2},
        {"a DNE stays and another race is discarded",
         handCheckedSeries,
         handSeries,
         "C",
         {"WF 4: DNE → DNE: Gemeldete 6 − DNA 0 + 1 = 7,0 Punkte", "WF 4: nicht streichbar (DNE)", "WF 2: gestrichen"},
         10.0f,
         4},
        {"Z-flag penalty of one fifth of the fleet, rounded",
         handCheckedSeries,
         handSeries,
         "E",
         {"WF 3: ZFP, ersegelter Platz 3, 1 Strafe → Platz 3 + Z-Flaggenstrafe 20 % von 6 Booten × 1 = 1,2, "
          "gerundet 1 Platz = 4,0 Punkte"},
         13.0f,
         6},
        {"tie on total decided by the best places",
         handCheckedSeries,
         handSeries,
         "F",
         {"Gleichstand mit E (13,0 Punkte): entschieden nach den besten Plätzen (A8.1): 2, 5, 6 gegen 4, 4, 5; an "
          "1. Stelle 2 gegen 4 → vor E"},
         13.0f,
         5},
        {"tie on total and places decided by the last race",
         handCheckedSeries,
         handSeries,
         "A",
         {"Gleichstand mit B (6,0 Punkte): gleiche Plätze; entschieden nach der letzten Wettfahrt rückwärts "
          "(A8.2): WF 4 3,0 gegen 2,0 Punkte → hinter B"},
         6.0f,
         2},
        {"yardstick: one hour at 110",
         [] {
             // Y1's corrected 3272,7 s, rounded 3273 s or 54:33, beats Y2's 3500 s at yardstick
             // 100, so Y1 wins with 1 point.
             return std::vector<ScoringEntry>{
                 timedBoat("Y1", 3600, [](ScoringEntry& e) { e.yardstick = 110; }),
                 timedBoat("Y2", 3500, [](ScoringEntry& e) { e.yardstick = 100; }),
             };
         },
         timed('Y'),
         "Y1",
         {"WF 1: gesegelt 01:00:00; Yardstick 110: 3600 s × 100 / 110 = 3272,7 s, gerundet 00:54:33 berechnete Zeit",
          "WF 1: Zeit 01:00:00"},
         1.0f,
         1},
        {"time on distance: the allowance of the course taken off",
         [] {
             // G1: 3600 × 1,2 − 5 × 600 = 1320 s. G2: 3000 × 1,0 − 5 × 500 = 500 s. So G1 is
             // second with 2 points.
             return std::vector<ScoringEntry>{
                 timedBoat("G1", 3600,
                           [](ScoringEntry& e) {
                               e.plt = 1.2f;
                               e.pld = 600.0f;
                           }),
                 timedBoat("G2", 3000,
                           [](ScoringEntry& e) {
                               e.plt = 1.0f;
                               e.pld = 500.0f;
                           }),
             };
         },
         timed('G'),
         "G1",
         {"WF 1: gesegelt 01:00:00; Time on Distance: 3600 s × PLT 1,2000 − 5,00 sm × PLD 600,0 s/sm = 1320,0 s, "
          "gerundet 00:22:00 berechnete Zeit",
          "Platz 2 der Wertung = 2,0 Punkte"},
         2.0f,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScoringEntry> entries = c.entries();
        const SeriesSettings settings = c.settings();
        // Only this boat is asked for, so exactly one boat must be recorded.
        Explanation explanation({c.boat});
        scoreSeries(entries, settings, &explanation);

        const BoatExplanation* boat = explanation.find(c.boat);
        ASSERT_NE(boat, nullptr);
        ASSERT_EQ(explanation.boats().size(), 1u);
        // Renders the boat's record with the series' points system and joins the lines for the
        // searches below.
        const std::string text = joined(explanationLines(*boat, settings.rules.pointsSystem));
        for (const std::string& line : c.lines) {
            EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << text;
        }

        const ScoringEntry& scored = find(entries, c.boat);
        float counted = 0.0f;
        // Each recorded race step must match the stored race. Its points must be equal in size
        // (fabs, so a sign on the stored value does not matter), and it must be discarded exactly
        // when its discardRound is above 0. The steps not discarded must then add up to the stored
        // total.
        for (const RaceStep& step : boat->races) {
            EXPECT_FLOAT_EQ(step.points, std::fabs(scored.race(step.race).points)) << "race " << step.race;
            EXPECT_EQ(step.discardRound > 0, scored.race(step.race).isDiscarded()) << "race " << step.race;
            if (step.discardRound == 0)
                counted += step.points;
        }
        EXPECT_FLOAT_EQ(counted, scored.totalPoints);
        // Total and rank are checked both in the explanation and in the scored entry, so the two
        // cannot drift apart unnoticed.
        EXPECT_FLOAT_EQ(boat->total, c.total);
        EXPECT_FLOAT_EQ(scored.totalPoints, c.total);
        EXPECT_EQ(boat->seriesRank, c.rank);
        EXPECT_EQ(scored.seriesRank, c.rank);
    }
}

// Scoring every boat with an explanation changes nothing of the result; without one nothing is
// recorded.
TEST(Explanation, LeavesTheScoringAsItIs)
{
    // Two copies of one series, scored with and without an explanation. The entries are compared
    // index by index, so both must come out in the same order with equal totals and tie markers.
    std::vector<ScoringEntry> plain = handCheckedSeries();
    std::vector<ScoringEntry> explained = handCheckedSeries();
    SeriesSettings settings = settingsWithRaces(4);
    settings.rules.discards = 1;
    scoreSeries(plain, settings);
    // An Explanation built without naming a boat records all of them, as the size check against
    // the six entries shows.
    Explanation all;
    scoreSeries(explained, settings, &all);

    EXPECT_EQ(keys(plain), keys(explained));
    EXPECT_EQ(all.boats().size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_FLOAT_EQ(plain[i].totalPoints, explained[i].totalPoints);
        EXPECT_EQ(plain[i].tieMarker, explained[i].tieMarker);
    }
    // D has no neighbour of its total, B and A one each.
    EXPECT_TRUE(all.find("D")->ties.empty());
    ASSERT_EQ(all.find("B")->ties.size(), 1u);
    // B's tie with A is decided with B ahead at the LastRaces step, the last-race comparison the
    // first test renders for A.
    EXPECT_TRUE(all.find("B")->ties[0].ahead);
    EXPECT_EQ(all.find("B")->ties[0].step, TieStep::LastRaces);
}

// The rank after each race comes from scoring the series up to that race.
TEST(Explanation, RankAfterEachRace)
{
    std::vector<ScoringEntry> entries = handCheckedSeries();
    SeriesSettings settings = settingsWithRaces(4);
    settings.rules.discards = 1;
    // The series is scored first, then rankHistory scores it again up to each race.
    scoreSeries(entries, settings);
    const RankHistory history = rankHistory(entries, settings);
    EXPECT_EQ(history.races, (std::vector<int>{1, 2, 3, 4}));
    // A: 1st after race 1 (1 point); after race 2 A has 1+4, discard allowed from the second race
    // on: 1 point, still first; ... and 2nd at the end, behind B.
    ASSERT_NE(history.of("A"), nullptr);
    EXPECT_EQ(history.of("A")->front(), 1);
    EXPECT_EQ(history.of("A")->back(), 2);
    EXPECT_EQ(history.of("B")->back(), 1);
    // F's DNF in race 1 puts it last of six after the first race.
    EXPECT_EQ(history.of("F")->front(), 6);
}
