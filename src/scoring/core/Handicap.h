#pragma once

#include "scoring/core/Message.h"
#include "scoring/core/ScoringEntry.h"
#include "scoring/core/SeriesSettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scoring {

class Explanation;

// 99:59:59, the largest time a stored time text can show with two-digit hours.
inline constexpr int kMaxCorrectedSeconds = 359999;
// -9:59:59, the most negative time the eight characters of a stored time text can show. Only
// time-on-distance gives negative corrected times (a boat faster than its handicap expects).
inline constexpr int kMinCorrectedSeconds = -35999;

// The eight characters of race r in a class's `StartZeit`; a short field is padded with
// "00:00:00" first.
std::string classStartText(std::string_view startTimes, int race);

struct SailedTime {
    int seconds = 0;
    bool negative = false; // finish before start; the caller shows negativeSailedTimeMessage() once per loading
};

// Sailed time of a boat in race r by the result type of its primary class: stop-watch ("Z") and
// clock ("U") times less the class start of the race, individual starts ("S") less the boat's own
// start (kept in `ZielZeit`), none for rank classes ("R").
SailedTime sailedTime(char resultType, std::string_view stoppedTime, std::string_view individualStart,
                      std::string_view classStartTimes, int race);

Message negativeSailedTimeMessage();

// `Ystck` + `YstckK` when the individual correction is switched on, else `Ystck`.
int effectiveYardstick(int yardstick, int correction, bool individualCorrection);

struct HandicapInput {
    int yardstick = 0; // with the individual correction applied
    float tmf = 0.0f;
    float plt = 0.0f;
    float pld = 0.0f;
    std::optional<float> courseLengthKm;
    std::optional<float> courseLengthNm;
    std::optional<float> current;
    float currentFactor = 1.0f;
};

// The factor k = 1 - (h x F / L) x C of the Schabrod current formula, with h the sailed time in
// hours, F the current factor, L the course length in km and C the current in km/h; 1 without a
// course length. The formula divides by k: at 0 or below (a current as strong as the boat's way or
// stronger, or a mistyped current) it gives no usable time, and the run refuses such a race.
float currentFormulaFactor(int sailedSeconds, const HandicapInput& input);

// The corrected time before rounding, in single precision: yardstick ("Y"), yardstick with the
// Schabrod current formula ("S"), ORC time-on-time ("I") and time-on-distance ("G").
float correctedTimeValue(char scoringType, int sailedSeconds, const HandicapInput& input);

struct CorrectedTime {
    int seconds = 0;
    std::optional<Message> warning; // set when the time was capped at 99:59:59
};

// Rounds the corrected time to whole seconds (halves to even) and caps it at 99:59:59; a negative
// time is bounded at -9:59:59. Without a sailed time there is no corrected time (0).
CorrectedTime correctedTime(char scoringType, int sailedSeconds, const HandicapInput& input, int race,
                            std::string_view sailNumber);

// secondsText is the corrected time in whole seconds ("unendlich" after a division by zero).
Message correctedTimeCapMessage(std::string_view secondsText, int race, std::string_view sailNumber);

// Corrected times of every boat, coded or not, in one race of a handicap class; the cap
// warnings are appended to messages.
void computeCorrectedTimes(std::vector<ScoringEntry>& entries, int race, const SeriesSettings& settings,
                           std::vector<Message>& messages);
// The same for a list of the boats (see orderRace), recording each computation in explanation.
void computeCorrectedTimes(std::vector<ScoringEntry*>& entries, int race, const SeriesSettings& settings,
                           std::vector<Message>& messages, Explanation* explanation = nullptr);

} // namespace scoring
