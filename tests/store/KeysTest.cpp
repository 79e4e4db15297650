/*
 * Checks the key helpers against fixed strings. Entry keys built from sail number, nationality,
 * class and counter must equal the expected 22-character text and parse back into the same four
 * parts. Protocol, club, boat and master keys must come out padded exactly as shown, and a
 * sequence number must be read back from a club index.
 */
#include "store/Keys.h"

#include <gtest/gtest.h>

using namespace store::keys;

TEST(Keys, BuildsAndParsesEntryKeys)
{
    // Each case pairs the four parts with the exact key they must give. For example, "123", "DK",
    // class 4 and counter 0 give "00", the sail number right-aligned in ten places, "DK" padded
    // with '#' to three, then "&&&" and "0400".
    struct Case {
        const char* snr;
        const char* nat;
        int cls;
        int counter;
        const char* key;
    } cases[] = {
        {"123", "GER", 0, 0, "00       123GER&&&0000"},          {"123", "GER", 0, 1, "00       123GER&&&0001"},
        {"123", "DK", 4, 0, "00       123DK#&&&0400"},           {"123", "", 12, 0, "00       123###&&&1200"},
        {"GER1234567", "NED", 15, 10, "00GER1234567NED&&&1510"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = buildSSNr(QString::fromLatin1(c.snr), QString::fromLatin1(c.nat), c.cls, c.counter);
        EXPECT_EQ(key, QString::fromLatin1(c.key));
        // Even a ten-character sail number such as "GER1234567" leaves the key at 22 characters,
        // so every field sits at a fixed place for parseSSNr.
        ASSERT_EQ(key.size(), 22);
        const auto parts = parseSSNr(key);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->sailNumber, QString::fromLatin1(c.snr));
        EXPECT_EQ(parts->nat, QString::fromLatin1(c.nat));
        EXPECT_EQ(parts->primaryClass, c.cls);
        EXPECT_EQ(parts->counter, c.counter);
    }
    // A five-character string cannot hold the fields, so the optional stays empty.
    EXPECT_FALSE(parseSSNr(QStringLiteral("short")));
    // Key order lists purely numeric sail numbers numerically.
    EXPECT_LT(buildSSNr(QStringLiteral("99"), {}, 0), buildSSNr(QStringLiteral("100"), {}, 0));
}

TEST(Keys, BuildsProtocolAndMasterKeys)
{
    // Class and race are zero-padded to two digits each. Class 12 and race "3" give "1203",
    // followed by the status letter and the digit.
    EXPECT_EQ(buildKlWf(12, QStringLiteral("3"), QLatin1Char('G'), 1), QStringLiteral("1203G1"));
    EXPECT_EQ(buildKlWf(1, QStringLiteral("03"), QLatin1Char('A'), 2), QStringLiteral("0103A2"));
    const auto parts = parseKlWf(QStringLiteral("0103A2"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->classNumber, 1);
    EXPECT_EQ(parts->raceNumber, 3);
    EXPECT_EQ(parts->status, QLatin1Char('A'));
    EXPECT_EQ(parts->digit, 2);

    // The club name is left-justified to eight places and the sequence number takes two digits, so
    // "SCN" and 1 give "SCN     01".
    EXPECT_EQ(buildClubIndex(QStringLiteral("SCN"), 1), QStringLiteral("SCN     01"));
    EXPECT_EQ(buildBootIndex(QStringLiteral("Pirat"), 2),
              QStringLiteral("Pirat").leftJustified(30) + QStringLiteral("02"));
    EXPECT_EQ(indexSequence(QStringLiteral("SCN     07")), 7);
    EXPECT_FALSE(indexSequence(QStringLiteral("SCN     x7")));
    // The master key right-aligns the sail number in ten places.
    EXPECT_EQ(masterSailKey(QStringLiteral("12345")), QStringLiteral("     12345"));
}
