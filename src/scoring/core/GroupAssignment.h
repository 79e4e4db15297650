#pragma once

#include <array>
#include <optional>

namespace scoring {

// The meander that deals boats out to starting groups: positions (counted from 0 in the order of
// the ranking) go to the groups 1, 2, ... G, G, G - 1, ... 1, 1, 2, ..., so each end of the walk
// takes two boats in a row. Returns the group 1 ... groups; with fewer than two groups every
// boat goes to group 1.
int meanderGroup(int position, int groups);

// The four fixed groups, in their order.
inline constexpr std::array<char, 4> kFixedGroupLetters{'B', 'G', 'R', 'Y'};

// The fixed group letter of a position in the ranking (the meander over four letters).
char fixedGroupLetter(int position);

// Which of the two starting groups (1 or 2) a letter sails in under a pairing (`GrupPaare` 1, 2
// or 3); nullopt for an unknown letter or pairing.
std::optional<int> pairedGroup(char letter, int pairing);

} // namespace scoring
