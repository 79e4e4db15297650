/*
 * Checks the conversions between "hh:mm:ss" texts and second counts used by the scoring core, and
 * the checks, digit completion and start-time arithmetic built on them. Each test runs a table of
 * cases through one function, with SCOPED_TRACE so that a failure names its case. Reading is
 * lenient: blanks and odd separators read as 0. checkTimeText is strict, so a text that reads as a
 * number can still be refused as typed input.
 */
#include "scoring/core/TimeText.h"

#include "scoring/core/Handicap.h"

#include <gtest/gtest.h>

using namespace scoring;

TEST(TimeText, ConvertsBetweenTextAndSeconds)
{
    // Hours, minutes and seconds are summed as h*3600 + m*60 + s. For example, "00:05:07" gives
    // 5*60 + 7 = 307 and "99:59:59" gives 359999. Separators are not checked, so "01.02.03" still
    // gives 3723, and "1 " in the hour place reads as 10 hours, giving 36000.
    struct Case {
        const char* text;
        int seconds;
    } cases[] = {
        {"00:00:00", 0},     {"00:05:07", 307}, {"12:00:00", 43200}, {"99:59:59", 359999}, {"", 0},
        {"  :  :", 0},       {"  :05: 7", 307}, // blanks count as 0, wherever they stand
        {"01.02.03", 3723},                     // only the fixed positions are read
        {"1 :  :  ", 36000},                    // a blank after a digit is a 0 too
    };
    // Each case is checked on its own, so one wrong reading does not hide the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(secondsOfTimeText(c.text), c.seconds);
    }
    EXPECT_EQ(timeTextOfSeconds(307), "00:05:07");
    EXPECT_EQ(timeTextOfSeconds(359999), "99:59:59");
    // 360000 seconds are 100 hours, so the hour part grows to three digits instead of wrapping or
    // being cut to two.
    EXPECT_EQ(timeTextOfSeconds(360000), "100:00:00");
    EXPECT_EQ(timeTextOfSeconds(0), "00:00:00");
}

// A corrected time below 0 (time-on-distance) is stored in the eight characters of the field and
// read back as it was.
TEST(TimeText, CorrectedTimesAreStoredWithTheirSign)
{
    // Zero gives an empty text. A negative value keeps one hour digit after the sign so that the
    // text fits in eight characters, which caps it at -9:59:59; that is why -40000 reads back as
    // -35999.
    struct Case {
        int seconds;
        const char* text;
        int readBack;
    } cases[] = {
        {0, "", 0},
        {3273, "00:54:33", 3273},
        {-300, "-0:05:00", -300},
        {-35999, "-9:59:59", -35999},
        {-40000, "-9:59:59", -35999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(correctedTimeText(c.seconds), c.text);
        EXPECT_LE(correctedTimeText(c.seconds).size(), 8u);
        // The round trip through secondsOfTimeText must give back the value, so the reader takes a
        // leading minus sign into account.
        EXPECT_EQ(secondsOfTimeText(correctedTimeText(c.seconds)), c.readBack);
    }
}

TEST(TimeText, DifferenceIsEmptyWithoutBothTimesAndZeroWhenNegative)
{
    // An empty or all-blank start or finish gives an empty text with negative false. A finish
    // before the start, such as 10:29:59 after 10:30:00, gives "00:00:00" with negative set, while
    // equal times give "00:00:00" without it.
    struct Case {
        const char* start;
        const char* finish;
        const char* text;
        bool negative;
    } cases[] = {
        {"10:30:00", "11:45:30", "01:15:30", false},
        {"10:30:00", "10:29:59", "00:00:00", true},
        {"10:30:00", "10:30:00", "00:00:00", false},
        {"", "11:00:00", "", false},
        {"10:00:00", "", "", false},
        {"  :  :", "11:00:00", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " -> " + c.finish);
        const TimeDifference d = timeDifference(c.start, c.finish);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.negative, c.negative);
    }
}

TEST(TimeText, ChecksTypedTimesForStopWatchAndClock)
{
    struct Case {
        const char* text;
        // maxHours bounds the hour part: "24:00:00" passes with kStopWatchMaxHours but fails with
        // kClockMaxHours, whose bound still lets "23:59:59" through.
        int maxHours;
        TimeTextCheck expected;
    } cases[] = {
        {"99:59:59", kStopWatchMaxHours, TimeTextCheck::Valid},
        {"23:59:59", kClockMaxHours, TimeTextCheck::Valid},
        {"24:00:00", kClockMaxHours, TimeTextCheck::HoursTooLarge},
        {"24:00:00", kStopWatchMaxHours, TimeTextCheck::Valid},
        {"10:60:00", kStopWatchMaxHours, TimeTextCheck::MinutesOrSecondsTooLarge},
        {"10:00:60", kClockMaxHours, TimeTextCheck::MinutesOrSecondsTooLarge},
        {"1:00:00", kStopWatchMaxHours, TimeTextCheck::Malformed},
        {" 1:00:00", kStopWatchMaxHours, TimeTextCheck::Malformed},
        {"  :  :  ", kStopWatchMaxHours, TimeTextCheck::Malformed},
    };
    // Unlike secondsOfTimeText, the check wants two typed hour digits. "1:00:00", " 1:00:00" and
    // the blank mask are all Malformed rather than read as zero-padded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(checkTimeText(c.text, c.maxHours), c.expected);
    }
}

// Digits typed without separators become a time; anything else is left for the check to refuse.
TEST(TimeText, DigitsWithoutSeparatorsBecomeATime)
{
    // Six digits are split into hh:mm:ss in both modes. In clock mode five digits get a leading 0,
    // so 93805 gives 09:38:05. Four or three digits become 00:mm:ss only when minutesAndSeconds is
    // true. Two or seven digits, and any text holding a separator or blank, come back unchanged.
    struct Case {
        const char* typed;
        bool minutesAndSeconds;
        const char* text;
    } cases[] = {
        {"113805", false, "11:38:05"},
        {"113805", true, "11:38:05"},
        {"93805", false, "09:38:05"},
        {"3805", true, "00:38:05"},
        {"805", true, "00:08:05"},
        {"3805", false, "3805"},
        {"05", true, "05"},
        {"1138055", true, "1138055"},
        {"11:38:05", false, "11:38:05"},
        {"11 3805", false, "11 3805"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.minutesAndSeconds ? " (stop-watch)" : ""));
        EXPECT_EQ(timeTextOfDigits(c.typed, c.minutesAndSeconds), c.text);
    }
}

TEST(SailedTime, DependsOnTheResultType)
{
    // Start times of races 1 and 2; race 3 lies beyond the field and starts at 00:00:00.
    const char* starts = "00:10:0010:30:00";
    // The start field holds one eight-character slot per race: race 1 starts at 00:10:00 and race
    // 2 at 10:30:00.
    struct Case {
        const char* name;
        char resultType;
        const char* stopped;
        const char* individualStart;
        int race;
        int seconds;
        bool negative;
    } cases[] = {
        {"stop-watch less the time offset", 'Z', "01:10:00", "", 1, 3600, false},
        {"clock time less the class start", 'U', "11:00:00", "", 2, 1800, false},
        {"finish before the class start", 'U', "10:29:59", "", 2, 0, true},
        {"field padded for later races", 'Z', "01:00:00", "", 3, 3600, false},
        {"individual start", 'S', "12:00:00", "11:15:00", 1, 2700, false},
        {"individual start missing", 'S', "12:00:00", "  :  :", 1, 0, false},
        {"rank class has no time", 'R', "01:00:00", "", 1, 0, false},
        {"empty mask, stop-watch", 'Z', "  :  :", "", 1, 0, false},
        {"empty mask, clock", 'U', "  :  :", "", 2, 0, false},
        {"empty mask, individual start", 'S', "  :  :", "11:00:00", 1, 0, false},
        {"nothing entered", 'Z', "", "", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 'Z' subtracts the race's slot from the stopped time (01:10:00 - 00:10:00 = 3600). 'U'
        // does the same with clock times (11:00:00 - 10:30:00 = 1800). 'S' subtracts the boat's
        // own start instead (12:00:00 - 11:15:00 = 2700). 'R' gives 0. A missing or blank time
        // gives 0 without the negative flag.
        const SailedTime t = sailedTime(c.resultType, c.stopped, c.individualStart, starts, c.race);
        EXPECT_EQ(t.seconds, c.seconds);
        EXPECT_EQ(t.negative, c.negative);
    }
    // classStartText takes the race's slot and falls back to "00:00:00" when the field is too
    // short, as for race 15 of an empty field.
    EXPECT_EQ(classStartText("", 15), "00:00:00");
    EXPECT_EQ(classStartText("00:10:00", 1), "00:10:00");
}
