#pragma once

#include "scoring/core/Legend.h"
#include "scoring/core/ScoringEntry.h"
#include "scoring/core/SeriesSettings.h"

#include <optional>
#include <vector>

namespace scoring {

class Explanation;

// Boats that in at least one counted race have no code, or RDG, SCP, ZFP or DPL.
int seriesStarters(const std::vector<ScoringEntry>& entries, const SeriesSettings& settings);

// Place of rounded bonus points in the tie-break: 0-2 -> 1, 3-5 -> 2, 6-7 -> 3, 8-9 -> 4,
// 10-11 -> 5, 12 -> 6, else points - 6.
int placeOfBonusPoints(long long points);

// The place a race result counts as in the tie-break by best places; 0 for a discarded race.
int placeValue(const RaceResult& result, int entryCount, PointsSystem system);

// Drops each boat's worst races, `Anz_Strei` times: the largest points above 0 of a race with
// status "1" or "2" that is no DNE or DGM, the earlier race on equal points. Discarded points
// are negated and taken off the total.
void applyDiscards(std::vector<ScoringEntry>& entries, const SeriesSettings& settings, LegendFlags& legend,
                   Explanation* explanation = nullptr);

// Sorts the boats by total points (rounded to a hundredth), breaks ties between equal totals (the
// same key) by the best places, then by the last race and backwards. Boats still tied at the
// end are marked: adjacent boats with the same tieMarker <= -1000 form one tie.
// With an explanation, each recorded boat gets how its ties with its neighbours were decided.
void rankSeries(std::vector<ScoringEntry>& entries, const SeriesSettings& settings, Explanation* explanation = nullptr);

// Series ranks for the final order: offset + position when settings.rankOffset is set, else the
// position, with every boat after the series starters ranked starters + 1. In a qualification
// class (final-series role 1) boats still tied share the rank of the first of them.
void assignSeriesRanks(std::vector<ScoringEntry>& entries, const SeriesSettings& settings, int starters);

// Ranking-list points: (S + 1 - r) x 100 / S, times the ranking factor when it is not 0, for the
// boats that in a race of status "1" or "2" finished or have RDG, ZFP, SCP or DPL.
void computeRankingListPoints(std::vector<ScoringEntry>& entries, const SeriesSettings& settings, int starters);

// The group and final-series settings that decide a class's rank offset.
struct GroupSplit {
    int kind = 0;        // `GrupArt`; 3 = final runs in gold and silver
    int goldCount = 0;   // `GrupGoldZahl`
    int silverClass = 0; // `GrupSilberKlNr`
};
struct FinalSeries {
    int finalBoats = 10;
    int fleetGroups = 1;
    int fleetGroup1Class = 0;
    int fleetOverallClass = 0; // secondary class of the fleet-final overall result
    int overallClass = 0;      // secondary class of the overall result
};

// The offset of a class's series ranks, or nullopt for the ordinary starters' rule.
std::optional<int> seriesRankOffset(int classNumber, int finalRole, const GroupSplit& groups,
                                    const FinalSeries& finalSeries);

} // namespace scoring
