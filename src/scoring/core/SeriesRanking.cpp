/*
 * Ranks a class's series: it counts starters, discards each boat's worst races, orders boats by
 * total with tie-breaks, then assigns series ranks and ranking-list points. Totals are compared in
 * hundredths. Boats level on total are ordered by their best places, and those still level by the
 * points of each counted race from the last back to race 1. Boats left tied share a negative
 * marker of -1000 or below in tieMarker, which assignSeriesRanks reads to share ranks. Discarded
 * races are stored with negated points, which placeValue, the tie-break and applyDiscards all rely
 * on.
 */
#include "scoring/core/SeriesRanking.h"

#include "scoring/core/EntryOrder.h"
#include "scoring/core/Explanation.h"
#include "scoring/core/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace scoring {

namespace {

// Marker of a boat that is tied with no neighbour; isTied() is false for it.
constexpr float kUntied = -1.0f;
// Tie groups are numbered from 1000 up and stored negated, so any marker <= -1000 is a tie and -1
// or 0 never is.
constexpr int kFirstTieGroup = 1000;

bool isTied(float marker)
{
    return marker <= -static_cast<float>(kFirstTieGroup);
}

// The key boats are sorted and tie-broken by: the total in hundredths. Totals that differ are
// never level, whatever a one-decimal text shows of them.
long long totalKey(float total)
{
    // A total of 17.5 gives 1750; rounding to a whole hundredth absorbs tiny float differences
    // between totals reached by different sums.
    return roundHalfEven(total * 100.0f);
}

bool isStarterResult(Code code)
{
    return code == Code::None || isPlacedCode(code);
}

// A boat's places in the counted races, ascending, limited to 1 ... N + 2 (the places the
// tie-break counts).
struct Places {
    std::array<int, kRaces> values{};
    int count = 0;
};

Places placesOf(const ScoringEntry& entry, const SeriesSettings& settings, int entryCount)
{
    Places places;
    for (int r = 1; r <= kRaces; ++r) {
        if (!isCountedStatus(settings.status(r))) {
            continue;
        }
        // Discarded races give 0 and fail the range check; DNA gives N + 2 and other codes N + 1,
        // so those still count in the tie-break.
        const int place = placeValue(entry.race(r), entryCount, settings.rules.pointsSystem);
        if (place >= 1 && place <= entryCount + 2) {
            places.values[static_cast<std::size_t>(places.count++)] = place;
        }
    }
    std::sort(places.values.begin(), places.values.begin() + places.count);
    return places;
}

// Counting places 1, 2, 3 ... for both boats, the first place where the counts differ decides
// for the boat with more of them. On the sorted lists that is: at the first difference the
// smaller place wins; a list that extends the other wins.
int comparePlaces(const Places& a, const Places& b)
{
    const int common = std::min(a.count, b.count);
    for (int k = 0; k < common; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (a.values[i] != b.values[i]) {
            // -1 puts a ahead of b.
            return a.values[i] < b.values[i] ? -1 : 1;
        }
    }
    // Example: {1, 2} against {1, 2, 5}: the common part agrees, and the longer list wins since it
    // counts one more place.
    if (a.count != b.count) {
        return a.count > b.count ? -1 : 1;
    }
    return 0;
}

struct Item {
    std::size_t entry = 0; // index into the entries as they stood after the sort by total
    // Total (or single-race points) in hundredths; runs of equal values are the candidates for a
    // tie.
    long long hundredths = 0;
    Places places;
    // Stays kUntied unless breakTiesByPlaces marks the boat in a tie group.
    float marker = kUntied;
};

using Items = std::vector<Item>;

// What separated the boats at places i and i + 1 of the final order when their totals agree: the
// first place in their lists of best places that differs, or the race that split them (which
// only a later race can do first, and nothing undoes afterwards). Kept while explaining.
struct Boundary {
    // -1 when the best places did not separate the pair.
    int placeIndex = -1;
    // 0 when no race split the pair.
    int race = 0;
};
using Boundaries = std::vector<Boundary>;

// Index of the first differing place, the shorter length when one list extends the other, or -1
// when both lists are equal; it mirrors comparePlaces but tells where rather than which.
int firstDifference(const Places& a, const Places& b)
{
    const int common = std::min(a.count, b.count);
    for (int k = 0; k < common; ++k) {
        if (a.values[static_cast<std::size_t>(k)] != b.values[static_cast<std::size_t>(k)]) {
            return k;
        }
    }
    return a.count != b.count ? common : -1;
}

// Sorts items[first, last) ascending by the key; stability keeps the order from the earlier
// criteria among equal keys.
template <class Key> void stableSortRange(Items& items, std::size_t first, std::size_t last, Key key)
{
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(first),
                     items.begin() + static_cast<std::ptrdiff_t>(last),
                     [&key](const Item& a, const Item& b) { return key(a) < key(b); });
}

// Best places first, within each run of boats whose totals agree to a hundredth; then the
// marking of the boats that remain tied.
int breakTiesByPlaces(Items& items, Boundaries* boundaries)
{
    // First pass: each run of equal hundredths is sorted by places in place, so runs stay where
    // the sort by total put them.
    std::size_t first = 0;
    while (first < items.size()) {
        std::size_t last = first + 1;
        while (last < items.size() && items[last].hundredths == items[first].hundredths) {
            ++last;
        }
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(first),
                         items.begin() + static_cast<std::ptrdiff_t>(last),
                         [](const Item& a, const Item& b) { return comparePlaces(a.places, b.places) < 0; });
        first = last;
    }

    // Second pass: the group number grows at every neighbour pair that is not a tie, so each run
    // of tied neighbours shares one number and different runs never do. Example: A, B, C level on
    // total and places all get -1000; at C and D the counter moves to 1001.
    int group = kFirstTieGroup;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].hundredths == items[i + 1].hundredths &&
            comparePlaces(items[i].places, items[i + 1].places) == 0) {
            items[i].marker = items[i + 1].marker = -static_cast<float>(group);
        } else {
            ++group;
            // Only pairs level on total get a boundary; other pairs are separated by total alone.
            if (boundaries != nullptr && items[i].hundredths == items[i + 1].hundredths) {
                (*boundaries)[i].placeIndex = firstDifference(items[i].places, items[i + 1].places);
            }
        }
    }
    // The highest group number reached, so breakTiesByLastRaces can number split parts above it.
    return group;
}

struct Range {
    std::size_t first;
    std::size_t last;
};

// Orders each tie group by the points of the last race, then of the race before for those still
// level, and so on back to race 1.
void breakTiesByLastRaces(Items& items, std::vector<ScoringEntry>& entries, const SeriesSettings& settings,
                          int lastGroup, Boundaries* boundaries)
{
    int nextGroup = lastGroup + 1;
    std::size_t first = 0;
    while (first < items.size()) {
        std::size_t last = first + 1;
        const float marker = items[first].marker;
        // An untied boat is finalised with marker 0.
        if (!isTied(marker)) {
            items[first].marker = 0.0f;
            first = last;
            continue;
        }
        // Tied boats sit together, since breakTiesByPlaces numbered the groups along the order.
        while (last < items.size() && items[last].marker == marker) {
            ++last;
        }

        // open holds the sub-ranges still level; each counted race, from the last back, sorts
        // every open range by its points and keeps only the parts still equal.
        std::vector<Range> open{{first, last}};
        for (int r = settings.lastCountedRace(); r >= 1 && !open.empty(); --r) {
            if (!isCountedStatus(settings.status(r))) {
                continue;
            }
            // fabs reads discarded races, stored negated, at their full points; lower points sort
            // first.
            auto score = [&](const Item& item) { return std::fabs(entries[item.entry].race(r).points); };
            std::vector<Range> stillOpen;
            for (const Range& range : open) {
                stableSortRange(items, range.first, range.last, score);
                std::size_t begin = range.first;
                while (begin < range.last) {
                    std::size_t end = begin + 1;
                    while (end < range.last && score(items[end]) == score(items[begin])) {
                        ++end;
                    }
                    for (std::size_t i = begin; i < end; ++i) {
                        // Overwritten by each earlier race while the boat stays level, so it ends
                        // with the points of the last race compared for it.
                        entries[items[i].entry].secondTieMarker = score(items[i]);
                    }
                    if (end - begin > 1) {
                        stillOpen.push_back({begin, end});
                    }
                    // A part that ends inside its range is split from the next part by this race;
                    // the boundary lies after its last boat.
                    if (boundaries != nullptr && end < range.last) {
                        (*boundaries)[end - 1].race = r;
                    }
                    begin = end;
                }
            }
            open = std::move(stillOpen);
        }

        for (std::size_t i = first; i < last; ++i) {
            items[i].marker = 0.0f;
        }
        // Ties that a race split into several still level parts get one marker per part, so
        // that only boats level on every race count as tied with each other.
        for (std::size_t k = 0; k < open.size(); ++k) {
            // Example: a group -1000 that race 1 leaves in two still level parts keeps -1000 for
            // the first part, and the second gets lastGroup + 1.
            const float partMarker = k == 0 ? marker : -static_cast<float>(nextGroup++);
            for (std::size_t i = open[k].first; i < open[k].last; ++i) {
                items[i].marker = partMarker;
            }
        }
        first = last;
    }
}

std::vector<int> placeList(const Places& places)
{
    return {places.values.begin(), places.values.begin() + places.count};
}

// Each recorded boat's ties with the boats just before and after it of the same total.
void explainTies(const std::vector<ScoringEntry>& entries, const std::vector<Places>& places,
                 const std::vector<long long>& hundredths, const Boundaries& boundaries, Explanation& explanation)
{
    // Entries, places and hundredths are all in final order here, so index i is the same boat in
    // each, and boundary i lies between positions i and i + 1.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        BoatExplanation* boat = explanation.of(entries[i]);
        if (boat == nullptr) {
            continue;
        }
        // Cleared first so that scoring again with the same explanation does not pile up
        // decisions.
        boat->ties.clear();
        auto record = [&](std::size_t other, std::size_t boundary, bool ahead) {
            TieDecision tie;
            tie.otherKey = entries[other].key;
            // Nationality, a blank and the sail number, or the sail number alone when there is no
            // nationality.
            tie.otherSailNumber = entries[other].nationality.empty()
                                      ? entries[other].sailNumber
                                      : entries[other].nationality + " " + entries[other].sailNumber;
            // True when the other boat is the one after this boat in the order.
            tie.ahead = ahead;
            tie.places = placeList(places[i]);
            tie.otherPlaces = placeList(places[other]);
            const Boundary& b = boundaries[boundary];
            // With neither a place index nor a race set, the pair stayed level on every criterion
            // and the step is left as constructed.
            if (b.placeIndex >= 0) {
                tie.step = TieStep::BestPlaces;
                tie.placeIndex = b.placeIndex;
            } else if (b.race > 0) {
                tie.step = TieStep::LastRaces;
                tie.race = b.race;
                tie.points = std::fabs(entries[i].race(b.race).points);
                tie.otherPoints = std::fabs(entries[other].race(b.race).points);
            }
            boat->ties.push_back(std::move(tie));
        };
        if (i > 0 && hundredths[i - 1] == hundredths[i]) {
            record(i - 1, i - 1, false);
        }
        if (i + 1 < entries.size() && hundredths[i + 1] == hundredths[i]) {
            record(i + 1, i, true);
        }
    }
}

} // namespace

int seriesStarters(const std::vector<ScoringEntry>& entries, const SeriesSettings& settings)
{
    // A boat is a starter if any counted race has no code or a placed code; the break counts it
    // only once.
    int starters = 0;
    for (const ScoringEntry& entry : entries) {
        for (int r = 1; r <= kRaces; ++r) {
            if (isCountedStatus(settings.status(r)) && isStarterResult(entry.race(r).code)) {
                ++starters;
                break;
            }
        }
    }
    return starters;
}

int placeOfBonusPoints(long long points)
{
    if (points <= 2) {
        return 1;
    }
    if (points <= 5) {
        return 2;
    }
    if (points <= 7) {
        return 3;
    }
    if (points <= 9) {
        return 4;
    }
    if (points <= 11) {
        return 5;
    }
    if (points == 12) {
        return 6;
    }
    return static_cast<int>(points - 6);
}

int placeValue(const RaceResult& result, int entryCount, PointsSystem system)
{
    // A discarded race has no place; placesOf drops the 0.
    if (result.points < 0.0f) {
        return 0;
    }
    auto convert = [system](float points) {
        // Halves go to even: entered 4.5 under low point gives place 4, and 5.5 gives 6.
        const long long rounded = roundHalfEven(points);
        return system == PointsSystem::Bps ? placeOfBonusPoints(rounded) : static_cast<int>(rounded);
    };
    if (result.code == Code::None) {
        return result.computedRank;
    }
    // Points codes without entered points fall through to N + 1.
    if (isPointsCode(result.code) && result.hasEnteredPoints()) {
        return convert(result.enteredPoints);
    }
    // ZFP has no entered points, so its stored race points are turned back into a place.
    if (result.code == Code::ZFP) {
        return convert(result.points);
    }
    if (result.code == Code::DNA) {
        return entryCount + 2;
    }
    return entryCount + 1;
}

void applyDiscards(std::vector<ScoringEntry>& entries, const SeriesSettings& settings, LegendFlags& legend,
                   Explanation* explanation)
{
    if (explanation != nullptr) {
        for (ScoringEntry& entry : entries) {
            if (BoatExplanation* boat = explanation->of(entry)) {
                boat->discards = settings.rules.discards;
                for (RaceStep& step : boat->races) {
                    step.discardable = isDiscardableStatus(step.status) && isDiscardable(entry.race(step.race).code);
                }
            }
        }
    }
    // Each round takes at most one race from each boat. With 2 discards and races of 3, 17 and 17
    // points, the total 37 drops to 20 and then to 3. The strict > takes the earlier 17 first.
    for (int round = 0; round < settings.rules.discards; ++round) {
        for (ScoringEntry& entry : entries) {
            RaceResult* worst = nullptr;
            int worstRace = 0;
            for (int r = 1; r <= kRaces; ++r) {
                RaceResult& result = entry.race(r);
                // points > 0 skips races already discarded (negative) and races of zero points.
                if (isDiscardableStatus(settings.status(r)) && isDiscardable(result.code) && result.points > 0.0f &&
                    (worst == nullptr || result.points > worst->points)) {
                    worst = &result;
                    worstRace = r;
                }
            }
            if (worst != nullptr) {
                entry.totalPoints -= worst->points;
                // The negated points mark the race discarded for isDiscarded(), placeValue and the
                // tie-break.
                worst->points = -worst->points;
                legend.discard = true;
                BoatExplanation* boat = explanation != nullptr ? explanation->of(entry) : nullptr;
                if (RaceStep* step = boat != nullptr ? boat->race(worstRace) : nullptr) {
                    // The round is shown 1-based.
                    step->discardRound = round + 1;
                }
            }
        }
    }
}

// The order follows totalPoints, so discards only count if applyDiscards has already run.
void rankSeries(std::vector<ScoringEntry>& entries, const SeriesSettings& settings, Explanation* explanation)
{
    const int single = settings.singleRace;
    for (ScoringEntry& entry : entries) {
        // With singleRace set, boats are ordered by that race's points instead of the total.
        entry.sortKey = static_cast<std::int32_t>(totalKey(single > 0 ? entry.race(single).points : entry.totalPoints));
        // Cleared so that only this run's tie-break sets it.
        entry.secondTieMarker = 0.0f;
    }
    // The tie runs below rely on boats of equal key being adjacent after this sort.
    sortBySortKey(entries);

    const int entryCount = static_cast<int>(entries.size());
    Items items(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        items[i].entry = i;
        items[i].hundredths = entries[i].sortKey;
        items[i].places = placesOf(entries[i], settings, entryCount);
    }

    Boundaries boundaries;
    if (explanation != nullptr) {
        boundaries.resize(items.size());
    }
    Boundaries* kept = explanation != nullptr ? &boundaries : nullptr;
    const int lastGroup = breakTiesByPlaces(items, kept);
    // The second tie-break runs only when some tie is left; when none is, untied markers stay
    // kUntied rather than 0.
    if (std::any_of(items.begin(), items.end(), [](const Item& item) { return isTied(item.marker); })) {
        breakTiesByLastRaces(items, entries, settings, lastGroup, kept);
    }

    // Snapshot in final order for explainTies, since the items are not kept after the move.
    std::vector<Places> places;
    std::vector<long long> hundredths;
    if (explanation != nullptr) {
        for (const Item& item : items) {
            places.push_back(item.places);
            hundredths.push_back(item.hundredths);
        }
    }
    // from[i] is the index, in the sorted entries, of the boat that ends at position i; the tie
    // marker is written through that index before the move.
    std::vector<std::uint32_t> from(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        entries[items[i].entry].tieMarker = items[i].marker;
        from[i] = static_cast<std::uint32_t>(items[i].entry);
    }
    moveIntoOrder(entries, from);
    if (explanation != nullptr) {
        // Runs after the move, so entries share the final index with places, hundredths and
        // boundaries.
        explainTies(entries, places, hundredths, boundaries, *explanation);
    }
}

void assignSeriesRanks(std::vector<ScoringEntry>& entries, const SeriesSettings& settings, int starters)
{
    // Role 1 lets tied boats share a rank.
    const bool shareTies = settings.rules.finalRole == 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        ScoringEntry& entry = entries[i];
        // With an offset, ranks follow the position directly (offset 12 makes the first boat
        // 13th), and the starters cap is not applied.
        if (settings.rankOffset) {
            entry.seriesRank = *settings.rankOffset + position;
        } else {
            // Boats beyond the starters share the next rank: with 8 starters among 10 boats,
            // positions 9 and 10 both rank 9.
            entry.seriesRank = position <= starters ? position : starters + 1;
        }
        // Only a boat with the same tie marker as the one before takes its rank, so boats tied at
        // 3 and 4 both rank 3 and the next boat stays 5.
        if (shareTies && i > 0 && isTied(entry.tieMarker) && entry.tieMarker == entries[i - 1].tieMarker) {
            entry.seriesRank = entries[i - 1].seriesRank;
        }
    }
}

void computeRankingListPoints(std::vector<ScoringEntry>& entries, const SeriesSettings& settings, int starters)
{
    for (ScoringEntry& entry : entries) {
        entry.rankingListPoints = 0.0f;
    }
    const ClassRules& rules = settings.rules;
    // No points without a ranking list, or when the discards leave no race to count.
    if (!rules.rankingList || settings.countedRaces() - rules.discards < 1) {
        return;
    }
    int qualified = 0;
    for (ScoringEntry& entry : entries) {
        bool qualifies = false;
        for (int r = 1; r <= kRaces && !qualifies; ++r) {
            const Code code = entry.race(r).code;
            // A boat qualifies by any race of discardable status with no code or a placed code.
            qualifies = isDiscardableStatus(settings.status(r)) && (code == Code::None || isPlacedCode(code));
        }
        if (!qualifies) {
            continue;
        }
        ++qualified;
        // Boats ranked past the starters take their count among qualifying boats as their rank
        // instead.
        const int rank = entry.seriesRank <= starters ? entry.seriesRank : qualified;
        // With 20 starters, rank 1 gets 100 and rank 20 gets 5 points before the factor.
        float points = static_cast<float>(starters + 1 - rank) * 100.0f / static_cast<float>(starters);
        // A factor of 0 leaves the points unscaled rather than zeroing them.
        if (rules.rankingFactor != 0.0f) {
            points *= rules.rankingFactor;
        }
        entry.rankingListPoints = points;
    }
}

std::optional<int> seriesRankOffset(int classNumber, int finalRole, const GroupSplit& groups,
                                    const FinalSeries& finalSeries)
{
    // Silver class boats are ranked after the gold group's count.
    if (groups.kind == 3 && classNumber == groups.silverClass) {
        return groups.goldCount;
    }
    if (finalRole == 4 && finalSeries.fleetGroups == 1 && classNumber == finalSeries.fleetGroup1Class) {
        return finalSeries.finalBoats;
    }
    // Tested before the overall class, so with several fleet groups a class matching both gets the
    // final boats as offset.
    if (finalRole == 5 && finalSeries.fleetGroups > 1 && classNumber == finalSeries.fleetOverallClass) {
        return finalSeries.finalBoats;
    }
    // A present 0 differs from nullopt, which means no class matched.
    if (finalRole == 5 && classNumber == finalSeries.overallClass) {
        return 0;
    }
    return std::nullopt;
}

} // namespace scoring
