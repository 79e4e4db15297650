#include "scoring/core/SeriesScoring.h"

#include "scoring/core/Handicap.h"
#include "scoring/core/SeriesRanking.h"

namespace scoring {

void resetBeforeScoring(std::vector<ScoringEntry>& entries, const SeriesSettings& settings)
{
    for (ScoringEntry& entry : entries) {
        for (int r = 1; r <= kRaces; ++r) {
            if (isComputedStatus(settings.status(r))) {
                RaceResult& result = entry.race(r);
                result.points = 0.0f;
                result.computedRank = 0;
                result.correctedTime = 0;
            }
        }
        entry.totalPoints = 0.0f;
        entry.tieMarker = 0.0f;
        if (settings.rules.finalRole != 5) {
            entry.seriesRank = 0;
        }
    }
}

SeriesResult scoreSeries(std::vector<ScoringEntry>& entries, const SeriesSettings& settings)
{
    SeriesResult result;
    resetBeforeScoring(entries, settings);

    for (int r = 1; r <= kRaces; ++r) {
        const char status = settings.status(r);
        if (!isCountedStatus(status)) {
            continue;
        }
        RaceCounters& counters = result.counters[static_cast<std::size_t>(r - 1)];
        counters = countRace(entries, r);
        if (isComputedStatus(status)) {
            if (isHandicapScoring(settings.rules.scoringType)) {
                computeCorrectedTimes(entries, r, settings, result.messages);
            }
            orderRace(entries, r, settings.rules);
            scoreRace(entries, r, settings, counters, result.legend);
        } else {
            takeFixedRace(entries, r, counters, result.legend);
        }
    }

    result.starters = seriesStarters(entries, settings);
    result.countedRaces = settings.countedRaces();
    applyDiscards(entries, settings, result.legend);
    rankSeries(entries, settings);
    assignSeriesRanks(entries, settings, result.starters);
    computeRankingListPoints(entries, settings, result.starters);
    return result;
}

} // namespace scoring
