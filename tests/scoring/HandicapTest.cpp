/*
 * Checks `correctedTime` for the scoring types 'Y', 'I', 'G' and 'S', its bounds at
 * `kMinCorrectedSeconds` and `kMaxCorrectedSeconds`, and the capping warning text. It also checks
 * `currentFormulaFactor`, `effectiveYardstick`, and the race step `computeCorrectedTimes`, which
 * writes each boat's corrected time and collects its warnings.
 */
#include "scoring/core/Handicap.h"

#include <gtest/gtest.h>

using namespace scoring;

TEST(CorrectedTime, FollowsTheHandicapMethod)
{
    // Builds an input that only sets the yardstick and leaves the other fields at their defaults.
    auto yardstick = [](int y) {
        HandicapInput in;
        in.yardstick = y;
        return in;
    };
    // For 'I', the sailed time is multiplied by the factor: 7200 x 1.0234 = 7368.48, which becomes
    // 7368.
    HandicapInput timeOnTime;
    timeOnTime.tmf = 1.0234f;
    // For 'G', the allowance is subtracted: 3600 x 1.2 = 4320, minus 600 x 5.5 = 3300, gives 1020.
    // Without a course length, 4320 is left.
    HandicapInput timeOnDistance;
    timeOnDistance.plt = 1.2f;
    timeOnDistance.pld = 600.0f;
    timeOnDistance.courseLengthNm = 5.5f;
    // For 'S', 10 km in 2 h is 5 km/h. Against 1 km/h of current this gives k = 0.8, and 7200 /
    // 0.8 = 9000.
    HandicapInput current = yardstick(100);
    current.courseLengthKm = 10.0f;
    current.current = 1.0f;
    current.currentFactor = 1.0f;
    // With a factor of 0.75, k = 1 - 0.75 x 0.2 = 0.85, and 7200 / 0.85 = 8470.6, which becomes
    // 8471.
    HandicapInput weakerFactor = current;
    weakerFactor.currentFactor = 0.75f;
    // Without a course length there is no speed, so k stays 1 and the sailed time is kept.
    HandicapInput noCourse = yardstick(100);

    // For 'Y', the time is scaled by 100 / yardstick: 3600 x 100 / 110 = 3272.73 becomes 3273. For
    // 'G', a negative result is allowed: 3000 - 3300 = -300. At 60 - 60000 the result is held at
    // the lower bound. A sailed time of 0 always gives 0, even with a yardstick of 0.
    struct Case {
        const char* name;
        char scoringType;
        int sailed;
        HandicapInput input;
        int seconds;
    } cases[] = {
        {"yardstick 110, one hour: 3272.73 s", 'Y', 3600, yardstick(110), 3273},
        {"yardstick 100 keeps the time", 'Y', 5000, yardstick(100), 5000},
        {"time-on-time, 7368.48 s", 'I', 7200, timeOnTime, 7368},
        {"time-on-distance, 4320 - 3300", 'G', 3600, timeOnDistance, 1020},
        {"time-on-distance without course length", 'G', 3600, HandicapInput{0, 0, 1.2f, 600.0f, {}, {}, {}, 1.0f},
         4320},
        {"Schabrod: k = 0.8, 2.5 h", 'S', 7200, current, 9000},
        {"Schabrod with factor 0.75: k = 0.85", 'S', 7200, weakerFactor, 8471},
        {"Schabrod without course length corrects no current", 'S', 7200, noCourse, 7200},
        {"time-on-distance faster than the allowance: below 0", 'G', 3000,
         HandicapInput{0, 0, 1.0f, 600.0f, {}, 5.5f, {}, 1.0f}, -300},
        {"time-on-distance far below 0 is bounded at -9:59:59", 'G', 60,
         HandicapInput{0, 0, 1.0f, 600.0f, {}, 100.0f, {}, 1.0f}, kMinCorrectedSeconds},
        {"time-on-distance without a time has no corrected time", 'G', 0, timeOnDistance, 0},
        {"no time, no corrected time", 'Y', 0, yardstick(95), 0},
        {"yardstick 0 and no time", 'Y', 0, yardstick(0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CorrectedTime t = correctedTime(c.scoringType, c.sailed, c.input, 1, "GER 1");
        EXPECT_EQ(t.seconds, c.seconds);
        // None of these cases comes near the 99-hour cap, so no warning is expected.
        EXPECT_FALSE(t.warning.has_value());
    }
}

TEST(CurrentFormula, FactorFallsWithTimeAndCurrent)
{
    // Builds a yardstick-100 input from a course length, a current and a current factor.
    auto course = [](float km, float current, float factor) {
        HandicapInput in;
        in.yardstick = 100;
        in.courseLengthKm = km;
        in.current = current;
        in.currentFactor = factor;
        return in;
    };
    // The expected values fit k = 1 - factor x current / (km / sailed hours). At 5 km/h, a current
    // of 5 gives 0 and a current of 6 gives -0.2. A course length of 0 gives 1.
    struct Case {
        const char* name;
        int sailed;
        HandicapInput input;
        float k;
    } cases[] = {
        {"2 h, 10 km, 1 km/h, factor 1", 7200, course(10.0f, 1.0f, 1.0f), 0.8f},
        {"factor 0.75", 7200, course(10.0f, 1.0f, 0.75f), 0.85f},
        {"current as strong as the boat", 7200, course(10.0f, 5.0f, 1.0f), 0.0f},
        {"current stronger than the boat", 7200, course(10.0f, 6.0f, 1.0f), -0.2f},
        {"no course length: no correction", 7200, course(0.0f, 6.0f, 1.0f), 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(currentFormulaFactor(c.sailed, c.input), c.k, 1e-6f);
    }
}

TEST(CorrectedTime, IsCappedAt99HoursWithAWarning)
{
    HandicapInput in;
    in.yardstick = 95;
    // 95 hours at yardstick 95 gives 342000 x 100 / 95 = 360000 s, which is 100 hours and above
    // 99:59:59.
    const CorrectedTime t = correctedTime('Y', 95 * 3600, in, 4, "GER 4711");
    EXPECT_EQ(t.seconds, kMaxCorrectedSeconds);
    ASSERT_TRUE(t.warning.has_value());
    EXPECT_EQ(t.warning->kind, Message::Kind::CorrectedTimeCapped);
    EXPECT_EQ(t.warning->severity, Message::Severity::Warning);
    // The text names the uncapped seconds, the WF number and the sail number passed in.
    EXPECT_EQ(t.warning->text,
              "Die Berechnete Zeit von  360000  Sekunden in der WF  4  der Segel-Nr  GER 4711  ergibt mehr als 99 "
              "Stunden. \rDie Stundenzahl der Berechneten Zeit darf nicht dreistellig sein!\rDie Berechnete Zeit "
              "vergrößert sich u. a. durch eine Yardstickzahl < 100.\r\rAchtung, die Berechnete Zeit wird auf  "
              "99:59:59  begrenzt!");

    // 99:59:59 itself is not capped.
    in.yardstick = 100;
    EXPECT_FALSE(correctedTime('Y', kMaxCorrectedSeconds, in, 1, "X").warning.has_value());

    // A yardstick corrected down to 0 divides by zero: capped, never undefined.
    in.yardstick = 0;
    // A yardstick of 0 makes the quotient infinite. The result is held at the cap, and the warning
    // writes "unendlich" instead of a number.
    const CorrectedTime infinite = correctedTime('Y', 3600, in, 2, "X");
    EXPECT_EQ(infinite.seconds, kMaxCorrectedSeconds);
    ASSERT_TRUE(infinite.warning.has_value());
    EXPECT_NE(infinite.warning->text.find("von  unendlich  Sekunden"), std::string::npos);
}

TEST(CorrectedTime, UsesTheIndividualYardstickOnlyWhenSwitchedOn)
{
    // The correction of -2 is added to 105 only when the switch is on.
    EXPECT_EQ(effectiveYardstick(105, -2, true), 103);
    EXPECT_EQ(effectiveYardstick(105, -2, false), 105);

    // Through the run's per-race step: boats of a race, coded or not, all get their time.
    SeriesSettings settings;
    settings.rules.scoringType = 'Y';
    settings.individualYardstickCorrection = true;
    // The first boat gets 105 - 2 = 103 from the switched-on correction. The second boat's 95
    // hours at yardstick 95 go over the cap.
    std::vector<ScoringEntry> entries(2);
    entries[0].yardstick = 105;
    entries[0].yardstickCorrection = -2;
    entries[0].race(1).sailedTime = 3600;
    entries[1].yardstick = 95;
    entries[1].sailNumber = "GER 9";
    entries[1].race(1).sailedTime = 95 * 3600;
    // Its DNF code does not stop the corrected time from being computed.
    entries[1].race(1).code = Code::DNF;
    std::vector<Message> messages;
    // Computes race 1 for every entry and appends any warnings to `messages`.
    computeCorrectedTimes(entries, 1, settings, messages);
    EXPECT_EQ(entries[0].race(1).correctedTime, 3495); // 3600 / 103 x 100 = 3495.15
    EXPECT_EQ(entries[1].race(1).correctedTime, kMaxCorrectedSeconds);
    // Only the capped boat adds a message, and that message names its sail number.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("Segel-Nr  GER 9 "), std::string::npos);
}
