/*
 * Checks the group-assignment helpers against fixed tables. It covers meanderGroup for several
 * group counts, fixedGroupLetter over nine positions, and pairedGroup for each pairing, including
 * the inputs it rejects.
 */
#include "scoring/core/GroupAssignment.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace scoring;

TEST(GroupAssignment, MeanderStaysTwoBoatsAtEachEnd)
{
    struct Case {
        int groups;
        std::vector<int> expected;
    };
    // Each expected row climbs from 1 to groups and back down, repeating every 2×groups positions;
    // with 3 groups position 4 lies at 4 of 6 and gets group 2, and with one group every position
    // is 1.
    const std::vector<Case> cases{
        {2, {1, 2, 2, 1, 1, 2, 2, 1}},
        {3, {1, 2, 3, 3, 2, 1, 1, 2, 3, 3}},
        {4, {1, 2, 3, 4, 4, 3, 2, 1, 1, 2}},
        {1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int p = 0; p < static_cast<int>(c.expected.size()); ++p)
            got.push_back(meanderGroup(p, c.groups));
        EXPECT_EQ(got, c.expected) << c.groups << " groups";
    }
}

TEST(GroupAssignment, FixedLettersAndPairings)
{
    std::string letters;
    for (int p = 0; p < 9; ++p)
        letters += fixedGroupLetter(p);
    EXPECT_EQ(letters, "BGRYYRGBB");

    struct Case {
        int pairing;
        std::string first; // letters in the first starting group
    };
    for (const Case& c : std::vector<Case>{{1, "BG"}, {2, "GY"}, {3, "GR"}}) {
        std::string first;
        for (const char l : std::string("BGRY"))
            if (pairedGroup(l, c.pairing) == 1)
                first += l;
            else
                EXPECT_EQ(pairedGroup(l, c.pairing), 2);
        EXPECT_EQ(first, c.first) << "pairing " << c.pairing;
    }
    // A lower-case letter is expected to map like its capital; an unknown letter and pairings 0
    // and 4 give a false result.
    EXPECT_EQ(pairedGroup('r', 1), 2);
    EXPECT_FALSE(pairedGroup('X', 1));
    EXPECT_FALSE(pairedGroup('B', 0));
    EXPECT_FALSE(pairedGroup('B', 4));
}
