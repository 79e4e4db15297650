#pragma once

#include <QStringView>
#include <optional>

namespace store {

// How a class number is read from a text, said by every reader: whether blanks are taken away
// first, whether a leading zero is allowed ("05"), and which numbers count.
struct ClassNumberRules {
    enum class Blanks {
        Kept,    // a blank makes the text no class number
        Trimmed, // blanks before and after are passed over
        Removed, // every space is taken out ("1 2" is 12)
    };
    Blanks blanks = Blanks::Kept;
    bool leadingZeros = false;
    int lowest = 1;
    int highest = 15;
};

// The rules of a class number typed into a class field: "1" to "9" and "10" to "15", nothing else.
inline constexpr ClassNumberRules kTypedClassNumber{};
// A class number as an entry's class field may hold it when it was not typed there (an imported
// or stored value): blanks around it and a leading zero are passed over, and any one or two digits
// count, so that a number outside the classes is still told apart from no number.
inline constexpr ClassNumberRules kStoredClassNumber{ClassNumberRules::Blanks::Trimmed, true, 0, 99};

// The class number of a text of one or two digits (0 to 9, after the blanks are dealt with) that
// lies in the rules' range; nothing for any other text.
std::optional<int> parseClassNumber(QStringView text, const ClassNumberRules& rules = kTypedClassNumber);

// Race numbers, 1 to 15 as the classes, are typed by the same rules.
inline std::optional<int> parseRaceNumber(QStringView text, const ClassNumberRules& rules = kTypedClassNumber)
{
    return parseClassNumber(text, rules);
}

} // namespace store
