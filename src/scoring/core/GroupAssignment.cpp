/*
 * Deals ranked boats out to starting groups along a back-and-forth meander, and tells which of two
 * starting groups a fixed group letter sails in under a pairing. fixedGroupLetter runs the meander
 * over the four fixed letters, and pairedGroup checks a letter against those letters and a table
 * of first-group letters.
 */
#include "scoring/core/GroupAssignment.h"

#include <cctype>

namespace scoring {

int meanderGroup(int position, int groups)
{
    if (groups < 2 || position < 0)
        return 1;
    const int cycle = 2 * groups;
    const int step = position % cycle;
    // The walk repeats every 2 × groups positions. With 4 groups the cycle is 8: positions 0 to 3
    // give 1 to 4, position 4 gives 8 - 4 = 4, position 7 gives 1, and position 8 starts over at
    // 1.
    return step < groups ? step + 1 : cycle - step;
}

char fixedGroupLetter(int position)
{
    // meanderGroup returns 1 to 4 here, or 1 for a negative position, so the index is always 0 to
    // 3.
    return kFixedGroupLetters[static_cast<size_t>(meanderGroup(position, 4) - 1)];
}

std::optional<int> pairedGroup(char letter, int pairing)
{
    // Letters of the first starting group per pairing; the other two sail in the second.
    static constexpr std::array<std::array<char, 2>, 3> kFirst{{{'B', 'G'}, {'G', 'Y'}, {'G', 'R'}}};
    if (pairing < 1 || pairing > 3)
        return std::nullopt;
    // The cast to unsigned char keeps std::toupper defined for bytes above 127, and lower-case
    // letters match the upper-case table.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    bool known = false;
    for (const char l : kFixedGroupLetters)
        known = known || l == upper;
    if (!known)
        return std::nullopt;
    const auto& first = kFirst[static_cast<size_t>(pairing - 1)];
    return upper == first[0] || upper == first[1] ? 1 : 2;
}

} // namespace scoring
