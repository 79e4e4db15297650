#pragma once

#include "scoring/core/Message.h"
#include "scoring/core/ScoringEntry.h"
#include "scoring/core/SeriesSettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scoring {

// 99:59:59, the largest time a stored time text can show with two-digit hours.
inline constexpr int kMaxCorrectedSeconds = 359999;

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

// The corrected time before rounding, in single precision: yardstick ("Y"), yardstick with the
// Schabrod current formula ("S"), ORC time-on-time ("I") and time-on-distance ("G").
float correctedTimeValue(char scoringType, int sailedSeconds, const HandicapInput& input);

struct CorrectedTime {
    int seconds = 0;
    std::optional<Message> warning; // set when the time was capped at 99:59:59
};

// Rounds the corrected time to whole seconds (halves to even) and caps it at 99:59:59.
CorrectedTime correctedTime(char scoringType, int sailedSeconds, const HandicapInput& input, int race,
                            std::string_view sailNumber);

// secondsText is the corrected time in whole seconds ("unendlich" after a division by zero).
Message correctedTimeCapMessage(std::string_view secondsText, int race, std::string_view sailNumber);

// Corrected times of every boat, coded or not, in one race of a handicap class; the cap
// warnings are appended to messages.
void computeCorrectedTimes(std::vector<ScoringEntry>& entries, int race, const SeriesSettings& settings,
                           std::vector<Message>& messages);

} // namespace scoring
