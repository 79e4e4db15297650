#pragma once

#include "scoring/core/Legend.h"
#include "scoring/core/Message.h"
#include "scoring/core/RaceScoring.h"
#include "scoring/core/ScoringEntry.h"
#include "scoring/core/SeriesSettings.h"

#include <array>
#include <vector>

namespace scoring {

class Explanation;

struct SeriesResult {
    std::array<RaceCounters, kRaces> counters{}; // filled for the counted races
    LegendFlags legend;
    int starters = 0; // S
    int countedRaces = 0;
    std::vector<Message> messages; // in the order they arose
};

// Clears what a run computes: in races with status "1", "3" and "4" the race points, computed
// ranks and corrected times; the totals, tie markers and (except in a class of final-series
// role 5, whose ranks come preloaded) the series ranks.
void resetBeforeScoring(std::vector<ScoringEntry>& entries, const SeriesSettings& settings);

// Scores a validated class: resets, scores every counted race in race order (corrected times,
// race order and points for statuses "1", "3", "4"; stored points for "2", "5"), discards,
// ranks the series and computes series ranks and ranking-list points. The entries end in the
// final order. With an explanation, every step is recorded there for the boats it asks for.
SeriesResult scoreSeries(std::vector<ScoringEntry>& entries, const SeriesSettings& settings,
                         Explanation* explanation = nullptr);

} // namespace scoring
