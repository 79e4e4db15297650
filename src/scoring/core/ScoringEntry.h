#pragma once

#include "scoring/core/ResultCode.h"

#include <array>
#include <cstdint>
#include <string>

namespace scoring {

inline constexpr int kRaces = 15;

// One boat's result in one race, as loaded from its `Ergeb` row and completed by the scoring.
struct RaceResult {
    bool hasRow = false;          // an `Ergeb` row exists for this boat and race
    bool hasStoredPoints = false; // its `WfPkt` holds points: a run has scored the race for the boat
    int sailedRank = 0;           // `GesegRang`, 0 = none
    int sailedTime = 0;           // seconds, 0 = none
    int correctedTime = 0;        // seconds (`BerechZeit`)
    Code code = Code::None;       // `DNF`
    float enteredPoints = -1.0f;  // `WiedgutPkt`; -1 when empty
    int computedRank = 0;         // `BerechRang`
    float points = 0.0f;          // `WfPkt`; negative marks a discarded race
    int zfpCount = 0;             // `Ergeb.ReserveS`, number of Z-flag penalties

    bool hasEnteredPoints() const { return enteredPoints > -1.0f; }
    bool isDiscarded() const { return points < 0.0f; }
};

// One boat of the class being scored. Texts are UTF-8.
struct ScoringEntry {
    std::string key;         // `SSNr`
    std::string nationality; // `Nat`
    std::string sailNumber;  // `SNr`
    std::string yachtName;   // `YachtName`
    std::string helmsman;    // `StmName` and the initial of `StmVName`
    std::string club;        // `StmClub`
    std::string boat;        // `Boot`

    int yardstick = 0;           // `Ystck`
    int yardstickCorrection = 0; // `YstckK`, -9 to +9
    float tmf = 0.0f;            // `ILC`, time factor of time-on-time
    float gph = 0.0f;            // `GPH`, shown only
    float plt = 0.0f;            // `PLT`, time factor of time-on-distance
    float pld = 0.0f;            // `PLD`, seconds per nautical mile
    int primaryClass = 0;        // `PKl`

    int seriesRank = 0;             // `GesamtRg`
    float totalPoints = 0.0f;       // sum of race points, less the discards
    float tieMarker = 0.0f;         // <= -1000 while the boat is tied with its neighbours of the same value
    float secondTieMarker = 0.0f;   // points of the last race the tie was compared on
    float rankingListPoints = 0.0f; // `RLPk`

    std::array<RaceResult, kRaces> races{};
    std::int32_t sortKey = 0;    // working key of the race order
    std::uint32_t loadIndex = 0; // place in the list it was loaded in; the scoring's sorts carry it along

    RaceResult& race(int number) { return races.at(static_cast<std::size_t>(number - 1)); }
    const RaceResult& race(int number) const { return races.at(static_cast<std::size_t>(number - 1)); }
};

} // namespace scoring
