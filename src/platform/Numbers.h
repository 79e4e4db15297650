#pragma once

#include <QString>
#include <optional>

namespace platform {

// The program writes decimal numbers with a comma, whatever the machine's locale, and reads
// both the comma and the point.
namespace numbers {

// Shortest text that reads back as the same double, with a comma ("1,25", "0", "1e+20" → "1e+20").
QString formatShortest(double value);

// Fixed-point text with the given number of decimals and a comma, its decimal value rounded with
// halves away from zero (see fixedDecimalText()).
QString formatFixed(double value, int decimals);

// Parses "12,5", "12.5", " 7 ", "-3", "1e3". Empty or malformed text gives nullopt.
std::optional<double> parseDecimal(const QString& text);

// Parses a whole number; surrounding blanks are allowed. Malformed text gives nullopt.
std::optional<long long> parseInteger(const QString& text);

// Rounds to the nearest integer, halves to even (2.5 → 2, 3.5 → 4).
long long roundHalfEven(double value);

// The noun after a count: the singular for exactly one, else the plural ("Boot", "Booten").
QString nounFor(long long count, const QString& one, const QString& many);
// A count and its noun: "1 Wettfahrt", "0 Wettfahrten", "4 Wettfahrten".
QString counted(long long count, const QString& one, const QString& many);

} // namespace numbers
} // namespace platform
