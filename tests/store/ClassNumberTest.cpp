#include "store/ClassNumber.h"

#include <QString>
#include <gtest/gtest.h>

namespace store {
namespace {

using Blanks = ClassNumberRules::Blanks;

TEST(ClassNumber, eachReaderGetsTheNumbersItsRulesAllow)
{
    const ClassNumberRules typed = kTypedClassNumber;
    const ClassNumberRules spaced{.blanks = Blanks::Removed};
    const ClassNumberRules imported{.leadingZeros = true};
    const ClassNumberRules cell{.leadingZeros = true, .lowest = 0, .highest = 99};
    const struct {
        const char* text;
        ClassNumberRules rules;
        int number; // -1: not a class number
    } cases[] = {
        // Typed into a class field: one to fifteen, nothing around them.
        {"7", typed, 7},
        {"10", typed, 10},
        {"15", typed, 15},
        {"16", typed, -1},
        {"0", typed, -1},
        {"07", typed, -1},
        {" 7", typed, -1},
        {"", typed, -1},
        {"a", typed, -1},
        {"1a", typed, -1},
        {"123", typed, -1},
        // Blanks removed before the digits are read.
        {"7", spaced, 7},
        {"7 ", spaced, 7},
        {"10", spaced, 10},
        {"15", spaced, 15},
        {"0", spaced, -1},
        {"16", spaced, -1},
        {"", spaced, -1},
        {"a", spaced, -1},
        {" 1 5", spaced, 15},
        {"   ", spaced, -1},
        {"07", spaced, -1},
        {"123", spaced, -1},
        // A leading zero allowed, as entry files write it.
        {"07", imported, 7},
        {"00", imported, -1},
        {"15", imported, 15},
        // Stored values: blanks around them passed over, a number outside the classes kept.
        {" 12 ", kStoredClassNumber, 12},
        {"0", kStoredClassNumber, 0},
        {"20", kStoredClassNumber, 20},
        {"05", kStoredClassNumber, 5},
        {"", kStoredClassNumber, -1},
        {"1 2", kStoredClassNumber, -1},
        {"+5", kStoredClassNumber, -1},
        // A grid cell: any one or two digits.
        {"0", cell, 0},
        {"99", cell, 99},
        {"٣", cell, -1}, // a digit, but not one of 0 to 9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseClassNumber(QString::fromUtf8(c.text), c.rules).value_or(-1), c.number);
    }
}

} // namespace
} // namespace store
