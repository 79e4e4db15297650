#pragma once

#include "scoring/core/ScoringEntry.h"

#include <array>
#include <optional>
#include <string_view>

namespace scoring {

enum class PointsSystem { Lps, Bps };

// "LPS" or "BPS" (`Pkt_System`); anything else gives nullopt.
std::optional<PointsSystem> pointsSystemFromText(std::string_view text);

// What the scoring reads from the class settings of the class being scored.
struct ClassRules {
    char scoringType = 'K'; // `Wert_Art`: K, Y (yardstick), S (yardstick and current), I, G (ORC)
    char resultType = 'R';  // `Erg_Art`: R (rank), Z (stop-watch), U (clock), S (individual start)
    PointsSystem pointsSystem = PointsSystem::Lps;
    int discards = 0;           // `Anz_Strei`
    bool rankingList = false;   // `RL_Wert`
    float rankingFactor = 0.0f; // `Q_Fakt`, 0 = none
    int finalRole = 0;          // final-series role 0 to 5
};

// Race status characters ("0" not scored ... "5" fixed final-series race).
constexpr bool isCountedStatus(char status)
{
    return status >= '1' && status <= '5';
}
// Races whose points are computed; the others ("2", "5") take their stored points.
constexpr bool isComputedStatus(char status)
{
    return status == '1' || status == '3' || status == '4';
}
// Final-series races ("3", "4", "5") are never discarded.
constexpr bool isDiscardableStatus(char status)
{
    return status == '1' || status == '2';
}

struct RaceSettings {
    char status = '0';
    std::optional<float> courseLengthKm; // `BahnL`, Schabrod current formula
    std::optional<float> courseLengthNm; // `BahnLaenge`, time-on-distance
    std::optional<float> current;        // `StromG`, km/h
};

// Everything one scoring run of a class needs besides its entries.
struct SeriesSettings {
    ClassRules rules;
    std::array<RaceSettings, kRaces> races{};

    bool individualYardstickCorrection = false; // `Regatta.IndYstK`
    float currentFactor = 1.0f;                 // 0.75 to 1.00

    // Group-scored class: the largest `Anz_Segler` of the classes of the group split. Under LPS it
    // replaces N - A as the code base in races with status "1" when greater than 0.
    int groupCodeBase = 0;

    float pointMultiplier = 2.0f;   // final series: points of the final race are multiplied
    bool fleetFinalNotHeld = false; // final series: every fleet boat gets 20 points in the final race

    // Series ranks are offset + position instead of the starters' rule (see seriesRankOffset()).
    std::optional<int> rankOffset;

    // Result list of one race: that race alone is ranked, by its points. 0 = whole series.
    int singleRace = 0;

    char status(int race) const { return races.at(static_cast<std::size_t>(race - 1)).status; }
    const RaceSettings& race(int number) const { return races.at(static_cast<std::size_t>(number - 1)); }

    // Takes the fifteen statuses of `Gewert_Wf`, padded with "0".
    void setStatuses(std::string_view gewertWf);
    // Number of races with status "1" to "5".
    int countedRaces() const;
    // Highest race with status "1" to "5", 0 when none.
    int lastCountedRace() const;
};

constexpr bool isHandicapScoring(char scoringType)
{
    return scoringType == 'Y' || scoringType == 'S' || scoringType == 'I' || scoringType == 'G';
}

} // namespace scoring
