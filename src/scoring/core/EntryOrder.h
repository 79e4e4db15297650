#pragma once

#include "scoring/core/ScoringEntry.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace scoring {

// Sorts the entries ascending by their sort key, equal keys keeping their order (the stable sort
// the race order and the series ranking are defined by). The keys are sorted with the positions
// and each entry is then moved once: an entry is large, and a merge sort would move it again on
// every level.
inline void sortBySortKey(std::vector<ScoringEntry>& entries)
{
    std::vector<std::pair<std::int32_t, std::uint32_t>> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        order[i] = {entries[i].sortKey, static_cast<std::uint32_t>(i)};
    }
    // The position breaks ties, so an unstable sort of the pairs gives the stable order.
    std::sort(order.begin(), order.end());
    bool moved = false;
    for (std::size_t i = 0; i < order.size() && !moved; ++i) {
        moved = order[i].second != i;
    }
    if (!moved) {
        return;
    }
    // Moved along the cycles of the permutation, in place.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start].second == start) {
            continue;
        }
        ScoringEntry held = std::move(entries[start]);
        std::size_t at = start;
        for (;;) {
            const std::size_t from = order[at].second;
            order[at].second = static_cast<std::uint32_t>(at); // in place now
            if (from == start) {
                entries[at] = std::move(held);
                break;
            }
            entries[at] = std::move(entries[from]);
            at = from;
        }
    }
}

} // namespace scoring
