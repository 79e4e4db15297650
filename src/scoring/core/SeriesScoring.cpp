/*
 * Runs one scoring pass of a class. resetBeforeScoring clears what the pass computes. scoreSeries
 * then scores the counted races one by one over a vector of pointers into the entries, so that
 * each race reorders only the pointers and the entries themselves stay put. After the last race
 * that pointer order is turned into an index list and applied once by moveIntoOrder. Discards,
 * series ranking, series ranks and ranking-list points follow in that fixed order, each reading
 * what the step before it wrote. An optional Explanation is filled before the races and after the
 * ranks, for the boats its of() returns.
 */
#include "scoring/core/SeriesScoring.h"

#include "scoring/core/EntryOrder.h"
#include "scoring/core/Explanation.h"
#include "scoring/core/Handicap.h"
#include "scoring/core/RaceScoring.h"
#include "scoring/core/SeriesRanking.h"

#include <cstdint>

namespace scoring {

void resetBeforeScoring(std::vector<ScoringEntry>& entries, const SeriesSettings& settings)
{
    for (ScoringEntry& entry : entries) {
        for (int r = 1; r <= kRaces; ++r) {
            // Only races with computed status are cleared; races with status "2" and "5" keep
            // their stored points, which takeFixedRace reads later.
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

SeriesResult scoreSeries(std::vector<ScoringEntry>& entries, const SeriesSettings& settings, Explanation* explanation)
{
    SeriesResult result;
    resetBeforeScoring(entries, settings);
    // This runs after the reset, so for a computed race the recorded entered result already has
    // zero points, rank and corrected time.
    if (explanation != nullptr) {
        for (const ScoringEntry& entry : entries) {
            if (BoatExplanation* boat = explanation->of(entry)) {
                boat->races.clear();
                for (int r = 1; r <= kRaces; ++r) {
                    if (isCountedStatus(settings.status(r))) {
                        RaceStep& step = boat->races.emplace_back();
                        step.race = r;
                        step.status = settings.status(r);
                        step.entered = entry.race(r);
                    }
                }
            }
        }
    }

    // The races are scored over a list of the entries in race order; the entries themselves move
    // once, into the order of the last race, before the series is ranked.
    std::vector<ScoringEntry*> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        order[i] = &entries[i];
    }
    for (int r = 1; r <= kRaces; ++r) {
        const char status = settings.status(r);
        if (!isCountedStatus(status)) {
            continue;
        }
        // Counters are indexed by race - 1; slots of races that are not counted keep their default
        // values.
        RaceCounters& counters = result.counters[static_cast<std::size_t>(r - 1)];
        counters = countRace(entries, r);
        if (isComputedStatus(status)) {
            // For handicap scoring the corrected times of race r are computed first, before that
            // race is ordered and given points.
            if (isHandicapScoring(settings.rules.scoringType)) {
                computeCorrectedTimes(order, r, settings, result.messages, explanation);
            }
            orderRace(order, r, settings.rules);
            scoreRace(order, r, settings, counters, result.legend, explanation);
        } else {
            takeFixedRace(order, r, counters, result.legend, explanation);
        }
    }
    // from[i] is the index in entries of the boat that ends at position i. For example, order
    // {&entries[2], &entries[0], &entries[1]} gives from {2, 0, 1}. The pointer arithmetic holds
    // because entries is never resized during the race loop.
    std::vector<std::uint32_t> from(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        from[i] = static_cast<std::uint32_t>(order[i] - entries.data());
    }
    moveIntoOrder(entries, from);

    result.starters = seriesStarters(entries, settings);
    result.countedRaces = settings.countedRaces();
    // Discards come before rankSeries because they take the dropped points off the totals that the
    // ranking sorts by. The ranks then feed assignSeriesRanks, and both the ranks and the starters
    // feed the ranking-list points.
    applyDiscards(entries, settings, result.legend, explanation);
    rankSeries(entries, settings, explanation);
    assignSeriesRanks(entries, settings, result.starters);
    computeRankingListPoints(entries, settings, result.starters);
    if (explanation != nullptr) {
        for (const ScoringEntry& entry : entries) {
            if (BoatExplanation* boat = explanation->of(entry)) {
                boat->total = entry.totalPoints;
                boat->seriesRank = entry.seriesRank;
                boat->starters = result.starters;
            }
        }
    }
    return result;
}

} // namespace scoring
