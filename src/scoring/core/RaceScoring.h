#pragma once

#include "scoring/core/Legend.h"
#include "scoring/core/ScoringEntry.h"
#include "scoring/core/SeriesSettings.h"

#include <string>
#include <vector>

namespace scoring {

class Explanation;

// Bonus points of a place: 1 -> 0, 2 -> 3, 3 -> 5.7, 4 -> 8, 5 -> 10, 6 -> 11.7, else place + 6.
float bonusPoints(int place);
// The place of bonus points: the inverse of the table, integer part - 6 above 11.7, else 0.
int bonusRank(float points);

// Per-race figures for the race protocol.
struct RaceCounters {
    int entered = 0; // N, every boat of the class
    int started = 0;
    int finished = 0;
    int dna = 0;             // A, boats with DNA
    float codePoints = 0.0f; // points of the last non-finisher or non-starter code scored
    float dnaPoints = 0.0f;  // points of DNA
};

// Counts entered, started, finished and DNA boats of one race.
RaceCounters countRace(const std::vector<ScoringEntry>& entries, int race);

// The key a boat is ordered by in one race: its rank, sailed time or corrected time; coded boats
// follow all finishers in code order, unless a placed code (RDG, ZFP, SCP, DPL) has a place.
std::int32_t raceOrderKey(const RaceResult& result, const ClassRules& rules);

// Sorts the boats into the race order; equal keys keep the order of the previous race.
void orderRace(std::vector<ScoringEntry>& entries, int race, const ClassRules& rules);
// The same for a list of the boats (the series scoring keeps the race order in such a list
// rather than moving the entries, which are large, in every race); so the overloads below.
void orderRace(std::vector<ScoringEntry*>& entries, int race, const ClassRules& rules);

// Scores one race (status "1", "3" or "4") of boats already in race order: computed ranks and
// race points, dead heats, redress and penalty points, the running totals, the legend flags and
// the code points of the counters (whose dna count must be filled in by countRace()).
void scoreRace(std::vector<ScoringEntry>& entries, int race, const SeriesSettings& settings, RaceCounters& counters,
               LegendFlags& legend);
void scoreRace(std::vector<ScoringEntry*>& entries, int race, const SeriesSettings& settings, RaceCounters& counters,
               LegendFlags& legend, Explanation* explanation = nullptr);

// A fixed race (status "2" or "5"): the stored points are added to the totals as they are.
void takeFixedRace(std::vector<ScoringEntry>& entries, int race, RaceCounters& counters, LegendFlags& legend);
void takeFixedRace(std::vector<ScoringEntry*>& entries, int race, RaceCounters& counters, LegendFlags& legend,
                   Explanation* explanation = nullptr);

// The mark written after the race points: "w" RDG, "s" SCP, "d" DPL (with entered points),
// "z" ZFP, otherwise a blank.
char pointsMark(const RaceResult& result);

// The stored race points text: "3,0 ", "4,5w", " (17,0) " for a discarded race.
std::string racePointsText(const RaceResult& result);

} // namespace scoring
