/*
 * Checks the start list for a staggered (kangaroo) start. The boat with the largest yardstick
 * starts at 00:00:00, and every other boat starts (Ymax - Y) x D / Ymax seconds later. Lines are
 * ordered by start time, and equal yardsticks are ordered by right-aligned sail number. Boats
 * whose yardstick or correction cannot be read are named in `rejected`, and the list then cannot
 * be printed. It also checks reading the "hh:mm" duration and writing times.
 */
#include "scoring/core/KangarooStart.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace scoring {
namespace {

// Fills the boat's fields in declaration order: yardstick, correction, sail number, an empty
// field, type, and "Helm " plus the sail number as helm.
KangarooBoat boat(const std::string& sail, const std::string& yardstick, const std::string& correction = {},
                  const std::string& type = "Jolle")
{
    return KangarooBoat{yardstick, correction, sail, {}, type, "Helm " + sail};
}

// "yardstick start sail" per line, the sail number trimmed.
std::vector<std::string> shown(const KangarooList& list)
{
    // Joins yardstick text, start time and sail number with single spaces, so that one string
    // compares a whole line.
    std::vector<std::string> out;
    for (const KangarooLine& line : list.lines) {
        std::string sail = line.sailNumber;
        // Sail numbers come right-aligned with leading blanks, which are removed here before
        // comparing.
        sail.erase(0, sail.find_first_not_of(' '));
        out.push_back(line.yardstickText + ' ' + line.startTime + ' ' + sail);
    }
    return out;
}

// `zeroBoat` is the yardstick that starts at zero, after any correction. `lines` are the expected
// outputs of `shown`.
struct Case {
    const char* name;
    std::vector<KangarooBoat> boats;
    int duration;
    bool correction;
    int zeroBoat;
    std::vector<std::string> lines;
};

// Offsets worked out by hand: (Ymax - Y) x D / Ymax, rounded to the second, halves to even.
TEST(KangarooStart, StartOffsetsOfASmallFleet)
{
    const int ninetyMinutes = 5400;
    // Offsets that end in a half round to even: 3 x 5400 / 144 = 112.5 becomes 112 and 1 x 5400 /
    // 144 = 37.5 becomes 38. With D = 60 and Ymax = 120, 0.5 becomes 0 and 1.5 becomes 2. At Ymax
    // 120 and 01:30 each point is 45 s, so 13 points give 585 s, which is 00:09:45. 5 x 5400 / 115
    // = 234.78 gives 00:03:55. 10 x 5400 / 105 = 514.29 gives 00:08:34.
    const Case cases[] = {
        {"yardsticks 100, 105, 110 and 118, 01:30",
         {boat("G 4", "100"), boat("G 3", "105"), boat("G 2", "110"), boat("G 1", "118")},
         ninetyMinutes,
         false,
         118,
         // 8 x 5400 / 118 = 366.10; 13 x 5400 / 118 = 594.92; 18 x 5400 / 118 = 823.73
         {"118 00:00:00 G 1", "110 00:06:06 G 2", "105 00:09:55 G 3", "100 00:13:44 G 4"}},
        {"the same fleet with individual corrections: 118-2, 110+2, 105, 100+5",
         {boat("G 4", "100", "+5"), boat("G 3", "105"), boat("G 2", "110", "+2"), boat("G 1", "118", "-2")},
         ninetyMinutes,
         true,
         116,
         // 4 x 5400 / 116 = 186.21; 11 x 5400 / 116 = 512.07; the two boats of 105 by sail number
         {"116 00:00:00 G 1", "112 00:03:06 G 2", "105 00:08:32 G 3", "105 00:08:32 G 4"}},
        {"the corrections are ignored when the regatta does not use them",
         {boat("G 4", "100", "+5"), boat("G 1", "118", "-2")},
         ninetyMinutes,
         false,
         118,
         {"118 00:00:00 G 1", "100 00:13:44 G 4"}},
        {"halves to even at 01:30: 37.5 s starts at 38, 112.5 s at 112",
         {boat("A", "141"), boat("B", "143"), boat("C", "144")},
         ninetyMinutes,
         false,
         144,
         {"144 00:00:00 C", "143 00:00:38 B", "141 00:01:52 A"}},
        {"Ymax 120 at 01:30",
         {boat("1", "100"), boat("2", "107"), boat("3", "118"), boat("4", "120")},
         ninetyMinutes,
         false,
         120,
         {"120 00:00:00 4", "118 00:01:30 3", "107 00:09:45 2", "100 00:15:00 1"}},
        {"00:01 with Ymax 120: 0.5 s starts at 0, 1.5 s at 2",
         {boat("1", "117"), boat("2", "119"), boat("3", "120")},
         60,
         false,
         120,
         {"120 00:00:00 3", "119 00:00:00 2", "117 00:00:02 1"}},
        {"equal yardsticks by right-aligned sail number: 7 before 12 before 105",
         {boat("105", "110"), boat("12", "110"), boat("7", "110"), boat("1", "115")},
         ninetyMinutes,
         false,
         115,
         {"115 00:00:00 1", "110 00:03:55 7", "110 00:03:55 12", "110 00:03:55 105"}},
        {"a yardstick of 95 is shown as 095 and comes after 105",
         {boat("1", "95"), boat("2", "105")},
         ninetyMinutes,
         false,
         105,
         {"105 00:00:00 2", "095 00:08:34 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument turns the individual corrections on or off.
        const KangarooList list = kangarooStarts(c.boats, c.duration, c.correction);
        EXPECT_EQ(list.zeroYardstick, c.zeroBoat);
        EXPECT_EQ(shown(list), c.lines);
        // Every boat in these fleets has a usable yardstick, so nothing is rejected and the list
        // can be printed.
        EXPECT_TRUE(list.rejected.empty());
        EXPECT_TRUE(list.printable());
    }
}

TEST(KangarooStart, BoatsWithoutAUsableYardstickAreNamedAndTheListCannotBePrinted)
{
    // The problems follow the inputs: none given, letters, 8 - 9 = -1, zero, and a correction that
    // is not a number. Boat 6 is the only one that can be used.
    const std::vector<KangarooBoat> boats{boat("1", ""),  boat("2", "abc"),      boat("3", "8", "-9"),
                                          boat("4", "0"), boat("5", "100", "x"), boat("6", "110")};
    const KangarooList list = kangarooStarts(boats, 5400, true);
    // Rejected boats keep their input order, and only the one usable boat gets a line.
    ASSERT_EQ(list.rejected.size(), 5u);
    // A yardstick that is zero and a corrected yardstick below zero are both `NotPositive`.
    const KangarooProblem expected[] = {KangarooProblem::NoYardstick, KangarooProblem::NotANumber,
                                        KangarooProblem::NotPositive, KangarooProblem::NotPositive,
                                        KangarooProblem::NotANumber};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(list.rejected[i].sailNumber, std::to_string(i + 1));
        EXPECT_EQ(list.rejected[i].problem, expected[i]) << i;
    }
    EXPECT_EQ(shown(list), std::vector<std::string>{"110 00:00:00 6"});
    // A single rejected boat is enough to make the list unprintable.
    EXPECT_FALSE(list.printable());
    // Without the individual correction the text of the correction is not read.
    EXPECT_EQ(kangarooStarts({boat("5", "100", "x")}, 5400, false).rejected.size(), 0u);
}

TEST(KangarooStart, LongBoatTypesAreCutAndYardsticksAbove200AreOrderedByNumber)
{
    // The type is cut to its first 21 characters, and 210 (above 200) still goes ahead of 99.
    const KangarooList list =
        kangarooStarts({boat("1", "210", {}, "Sehr lange Bootsklasse XY"), boat("2", "99")}, 3600, false);
    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[0].boatType, "Sehr lange Bootsklass");
    EXPECT_EQ(list.lines[0].yardstickText, "210");
    EXPECT_EQ(list.lines[1].startTime, "00:31:43"); // 111 x 3600 / 210 = 1902.86
}

TEST(KangarooStart, ReadsTheDuration)
{
    // The duration needs two digits, a colon and two digits, with minutes up to 59; anything else
    // gives `nullopt`. The result is in seconds: 99:59 gives 99 x 3600 + 59 x 60 = 359940.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"01:30", 5400},         {"00:59", 3540},        {"99:59", 359940},       {"00:00", 0},
        {"00:60", std::nullopt}, {"1:30", std::nullopt}, {"01-30", std::nullopt}, {"__:30", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(kangarooDuration(text), seconds) << text;
    // Times are written as hh:mm:ss with two digits for each part.
    EXPECT_EQ(kangarooTimeText(359940), "99:59:00");
    EXPECT_EQ(kangarooTimeText(585), "00:09:45");
}

} // namespace
} // namespace scoring
