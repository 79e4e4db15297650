#pragma once

#include "scoring/core/ScoringEntry.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace scoring {

// The entry at a place of a list of entries, held as they are or as pointers into another list.
inline ScoringEntry& entryAt(std::vector<ScoringEntry>& entries, std::size_t i)
{
    return entries[i];
}
inline ScoringEntry& entryAt(std::vector<ScoringEntry*>& entries, std::size_t i)
{
    return *entries[i];
}

// Puts the entries into a new order: the entry at place i comes from place from[i] (a permutation).
// Each entry moves once, along the cycles of the permutation, in place.
inline void moveIntoOrder(std::vector<ScoringEntry>& entries, std::vector<std::uint32_t>& from)
{
    for (std::size_t start = 0; start < from.size(); ++start) {
        if (from[start] == start) {
            continue;
        }
        ScoringEntry held = std::move(entries[start]);
        std::size_t at = start;
        for (;;) {
            const std::size_t source = from[at];
            from[at] = static_cast<std::uint32_t>(at);
            if (source == start) {
                entries[at] = std::move(held);
                break;
            }
            entries[at] = std::move(entries[source]);
            at = source;
        }
    }
}

// The places of the entries ascending by their sort key, equal keys keeping their order (the
// stable sort the race order and the series ranking are defined by): the keys are sorted with the
// places, so an unstable sort of the pairs gives the stable order. Empty when the order stays.
template <class Entries> std::vector<std::uint32_t> sortKeyOrder(Entries& entries)
{
    std::vector<std::pair<std::int32_t, std::uint32_t>> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        order[i] = {entryAt(entries, i).sortKey, static_cast<std::uint32_t>(i)};
    }
    std::sort(order.begin(), order.end());
    std::vector<std::uint32_t> from;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].second != i) {
            from.resize(order.size());
            for (std::size_t j = 0; j < order.size(); ++j) {
                from[j] = order[j].second;
            }
            break;
        }
    }
    return from;
}

// Sorts the entries ascending by their sort key, equal keys keeping their order. An entry is
// large: each moves once, where a merge sort would move it on every level.
inline void sortBySortKey(std::vector<ScoringEntry>& entries)
{
    std::vector<std::uint32_t> from = sortKeyOrder(entries);
    if (!from.empty()) {
        moveIntoOrder(entries, from);
    }
}

// The same for a list of pointers to entries.
inline void sortBySortKey(std::vector<ScoringEntry*>& entries)
{
    const std::vector<std::uint32_t> from = sortKeyOrder(entries);
    if (from.empty()) {
        return;
    }
    std::vector<ScoringEntry*> sorted(entries.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        sorted[i] = entries[from[i]];
    }
    entries.swap(sorted);
}

} // namespace scoring
