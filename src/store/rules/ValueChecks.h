#pragma once

#include <QString>

namespace platform {
class Prompter;
}

namespace store {

// The small value checks that editors, record rules and the scoring run share. Numbers are read
// with the comma (a point is accepted as well), whatever the machine's locale.
namespace valuechecks {

// Kind of decimal value, which selects the example of the error message and the upper limit:
// 1 → "1,25"; 2 → "13,5"; 3 → "13,5", at most 999,9; 4 → "120,35"; 5 → "120,35", at most 999,99
// (entry fee); 6 → "8,5", at most 999,9.
enum DecimalKind { Factor = 1, Length = 2, Tenths = 3, Points = 4, Fee = 5, Speed = 6 };

// The value of a decimal text, or -1 after an error message when the text is no number or too large.
float decimalNumber(platform::Prompter& prompter, const QString& text, int kind);

// True when every character is a digit 0 to 9 (an empty text passes). With report on, a failing
// text is told to the user.
bool digitsOnly(platform::Prompter* prompter, const QString& text, bool report);

// Fixed-point text with the given number of decimals (comma); at most precision significant
// digits before switching to exponent form. The value -1 gives "-1".
QString numberToText(double value, int precision, int decimals);

} // namespace valuechecks
} // namespace store
