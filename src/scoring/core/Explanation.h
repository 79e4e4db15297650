#pragma once

#include "scoring/core/ScoringEntry.h"
#include "scoring/core/SeriesSettings.h"

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace scoring {

// How a race result became its points.
enum class PointsRule {
    Place,         // low point: the place in the race order
    PlaceAndZfp,   // low point: the place plus the Z-flag penalty
    CodeBase,      // low point: a non-finisher or non-starter code, code base + 1
    Dna,           // low point: DNA, entries + 1
    EnteredPoints, // RDG, SCP, DPL with the points the race office entered
    NoPoints,      // RDG, SCP, DPL without entered points: 0
    BonusPlace,    // bonus point: the points of the place
    BonusZfp,      // bonus point: the points of the place plus the Z-flag penalty
    BonusCode,     // bonus point: the points of the place after the fleet (DNA: after every entry)
    Fixed,         // a fixed race: the points stored by the run that scored it
};

// The corrected time of a boat in one race of a handicap class, as it was computed.
struct HandicapStep {
    char scoringType = 'Y';
    int sailedSeconds = 0;
    int yardstick = 0; // with the individual correction applied
    float tmf = 0.0f;
    float plt = 0.0f;
    float pld = 0.0f;
    std::optional<float> courseLengthKm;
    std::optional<float> courseLengthNm;
    std::optional<float> current;
    float currentFactor = 1.0f;
    float currentK = 1.0f;  // the factor k of the current formula
    float unrounded = 0.0f; // before rounding to whole seconds
    int corrected = 0;      // as stored
    bool capped = false;    // held at 99:59:59
};

// One counted race of one boat.
struct RaceStep {
    int race = 0;
    char status = '1';
    RaceResult entered; // as loaded: place, time, code, entered points, Z-flag count
    std::optional<HandicapStep> handicap;
    int position = 0;       // place in the race order
    int entries = 0;        // N, every boat of the class
    int dna = 0;            // A, boats with DNA
    int codeBase = 0;       // the boats the codes count from (N - A, or the largest split of a group)
    bool groupBase = false; // codeBase is the group's
    int zfpPenalty = 0;     // places added for the Z-flag
    PointsRule rule = PointsRule::Place;
    float rulePoints = 0.0f; // by the rule, before the final-series factor and dead heats
    float multiplier = 1.0f; // final race: times the point multiplier
    float addend = 0.0f;     // final race of the fleet: + 20
    bool fleetFinalNotHeld = false;
    int deadHeatBoats = 0; // > 1 when the points were shared
    float deadHeatSum = 0.0f;
    float points = 0.0f; // the race points, positive also when discarded
    int computedRank = 0;
    bool discardable = true; // false for final-series races and for DNE and DGM
    int discardRound = 0;    // 1, 2, ... for the first, second ... discard; 0 when counted
};

// How a boat's tie with a neighbour of the same total was decided.
enum class TieStep {
    BestPlaces, // the boat with more best places is ahead
    LastRaces,  // the better points in the last race, then the race before ...
    Unbroken,   // level on every step
};

struct TieDecision {
    std::string otherKey;
    std::string otherSailNumber;
    bool ahead = false; // this boat is ranked before the other
    TieStep step = TieStep::Unbroken;
    std::vector<int> places;      // this boat's counted places, best first
    std::vector<int> otherPlaces; // the other's
    int placeIndex = -1;          // BestPlaces: the first index where the lists differ
    int race = 0;                 // LastRaces: the race that decided
    float points = 0.0f;          // LastRaces: the points of both in that race
    float otherPoints = 0.0f;
};

// Everything the scoring did for one boat, recorded while it scored.
struct BoatExplanation {
    std::string key;
    std::string sailNumber;
    std::string name;            // helmsman or yacht
    std::vector<RaceStep> races; // counted races in race order
    int discards = 0;            // discards the class allows
    float total = 0.0f;
    int seriesRank = 0;
    int starters = 0;
    std::vector<TieDecision> ties;

    RaceStep* race(int number);
    const RaceStep* race(int number) const;
};

// The collector the scoring writes into; it records the boats asked for (every boat when none is
// named). A run without one records nothing and costs nothing.
class Explanation {
public:
    Explanation() = default;
    explicit Explanation(std::vector<std::string> keys);

    // The record of a boat, or nullptr when it is not asked for.
    BoatExplanation* of(const ScoringEntry& entry);
    const BoatExplanation* find(const std::string& key) const;
    const std::deque<BoatExplanation>& boats() const { return m_boats; }

private:
    std::vector<std::string> m_keys;
    std::deque<BoatExplanation> m_boats; // a deque: the records stay where they are while it grows
    std::unordered_map<std::string, std::size_t> m_index;
};

// The explanation as lines of German text, a line per step.
std::vector<std::string> explanationLines(const BoatExplanation& boat, PointsSystem system);

// Points as the lists show them: "3,0", "2,5", "5,7".
std::string pointsText(float points);

// The series rank of every boat of a scored run after each counted race (the series scored up to
// that race with the same rules; discards only once more races than discards are counted; after
// the last race the ranks the run gave). Per boat key in the order of the entries, one rank per
// counted race in race order.
struct RankHistory {
    std::vector<int> races;                                      // the counted races
    std::vector<std::pair<std::string, std::vector<int>>> ranks; // key -> rank after each race
    const std::vector<int>* of(const std::string& key) const;
};
RankHistory rankHistory(const std::vector<ScoringEntry>& entries, const SeriesSettings& settings);

} // namespace scoring
