/*
 * Tests the number helpers that write and read decimals with a comma: shortest and fixed
 * formatting, parsing of either separator, half-to-even rounding, and singular or plural counts.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

using namespace platform::numbers;

TEST(Numbers, FormatsWithCommaWhateverTheLocale)
{
    struct Case {
        double value;
        const char* shortest;
    } cases[] = {{0.0, "0"},   {1.25, "1,25"},     {-3.0, "-3"},
                 {0.1, "0,1"}, {999.99, "999,99"}, {1.0 / 3.0, "0,3333333333333333"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatShortest(c.value), QString::fromLatin1(c.shortest));
        // formatShortest must give text that parseDecimal turns back into exactly the same double,
        // as 1/3 with its sixteen digits shows.
        EXPECT_DOUBLE_EQ(*parseDecimal(formatShortest(c.value)), c.value);
    }
    EXPECT_EQ(formatFixed(7.0, 1), QStringLiteral("7,0"));
    // Only the first three characters are compared here; the exact rounding of 1.255 is checked in
    // the next test.
    EXPECT_EQ(formatFixed(1.255, 2).left(3), QStringLiteral("1,2"));
}

// Points are single-precision values: 4.35f lies just below 4.35 and 12.35f just above 12.35, yet
// both read as a half and round the same way, away from zero.
TEST(Numbers, FixedTextRoundsTheDecimalValueHalvesAwayFromZero)
{
    // The expected texts round the decimal value: 999.95f carries into a new digit as 1000,0,
    // -0.04f gives 0,0 without a sign, and 2.5 with no decimals gives 3.
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {4.35f, 1, "4,4"},
        {12.35f, 1, "12,4"},
        {4.25f, 1, "4,3"},
        {0.05f, 1, "0,1"},
        {1.0f + 3.35f, 1, "4,4"},
        {-2.25f, 1, "-2,3"},
        {-0.04f, 1, "0,0"},
        {1215.35f, 1, "1215,4"},
        {4.34f, 1, "4,3"},
        {1.255, 2, "1,26"},
        {85.714285f, 2, "85,71"},
        {7.0, 1, "7,0"},
        {0.0, 2, "0,00"},
        {1215.0f, 0, "1215"},
        {999.95f, 1, "1000,0"},
        {0.004, 2, "0,00"},
        {12345.678, 2, "12345,68"},
        {-12345.675, 2, "-12345,68"},
        {1e-9, 1, "0,0"},
        {0.25, 0, "0"},
        {2.5, 0, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatFixed(c.value, c.decimals), QString::fromLatin1(c.text));
    }
}

TEST(Numbers, ReadsCommaAndPoint)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"12,5", 12.5},          {"12.5", 12.5},          {" 7 ", 7.0},
                 {"-0,25", -0.25},        {"", std::nullopt},      {"abc", std::nullopt},
                 {"1,2,3", std::nullopt}, {"1.2,3", std::nullopt}, {"1e3", 1000.0}};
    // Either separator is accepted once, blanks around the number are ignored and exponents are
    // read. Empty text, letters or a second separator give no value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDecimal(QString::fromLatin1(c.text)), c.value);
    }
    EXPECT_EQ(parseInteger(QStringLiteral(" 42 ")), 42);
    // Trailing characters make an integer unreadable rather than being ignored.
    EXPECT_EQ(parseInteger(QStringLiteral("4x")), std::nullopt);
}

TEST(Numbers, RoundsHalvesToEven)
{
    // Ties go to the even neighbour for both signs, unlike formatFixed, which turns 2.5 into 3;
    // values just off a tie round normally.
    struct Case {
        double value;
        long long rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundHalfEven(c.value), c.rounded);
    }
}

TEST(Numbers, ACountTakesTheSingularOnlyForOne)
{
    // Only exactly 1 takes the singular; 0 and negative counts take the plural.
    struct Case {
        long long count;
        const char* text;
    } cases[] = {{0, "0 Wettfahrten"}, {1, "1 Wettfahrt"}, {2, "2 Wettfahrten"}, {-1, "-1 Wettfahrten"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(counted(c.count, QStringLiteral("Wettfahrt"), QStringLiteral("Wettfahrten")),
                  QString::fromLatin1(c.text));
    }
    // nounFor returns the noun alone, without the count.
    EXPECT_EQ(nounFor(1, QStringLiteral("Boot"), QStringLiteral("Booten")), QStringLiteral("Boot"));
}
