/*
 * Converts wind strength between metres per second, Beaufort and knots, and course lengths between
 * nautical miles and kilometres. Beaufort to a speed looks up a fixed table. A speed to Beaufort
 * finds the first step whose upper bound is not below the value. Between the two speeds the value
 * is scaled and rounded half to even. convertWind pulls up to two digit runs out of a typed text
 * and passes each through convertWindValue.
 */
#include "ProtocolUnits.h"

#include "platform/Numbers.h"

#include <array>

namespace entry::protocolunits {

namespace {

// Upper bounds of the ranges that make one Beaufort step, from Bft 0 to 12.
constexpr std::array<int, 13> kMetresPerBeaufort = {0, 1, 3, 5, 7, 10, 13, 17, 20, 24, 28, 32, 99};
// Each array holds the inclusive upper bound of steps 0 to 12 in its unit, checked in order, so
// index = Beaufort step.
constexpr std::array<int, 13> kKnotsPerBeaufort = {0, 3, 6, 10, 15, 21, 27, 33, 40, 47, 55, 63, 99};

// Linear search for the first upper bound >= value. Example: 6 m/s passes 0, 1, 3 and 5, meets 7
// at index 4 and gives Bft 4. Zero and negative values give 0. Values above the last bound come
// back unchanged.
int beaufortOf(int value, const std::array<int, 13>& upper)
{
    for (size_t bft = 0; bft < upper.size(); ++bft)
        if (value <= upper[bft])
            return static_cast<int>(bft);
    return value; // beyond the scale: as typed
}

int scaled(int value, double factor)
{
    // Example: 10 m/s to knots is 19.438445, which rounds to 19.
    return static_cast<int>(platform::numbers::roundHalfEven(value * factor));
}

} // namespace

int convertWindValue(int value, WindUnit from, WindUnit to)
{
    // Same unit in and out returns the value untouched, so the branches below only handle real
    // conversions.
    if (from == to)
        return value;
    switch (from) {
    case WindUnit::Beaufort:
        if (to == WindUnit::MetresPerSecond) {
            static constexpr std::array<int, 12> metres = {0, 1, 2, 4, 7, 9, 12, 16, 19, 22, 26, 30};
            // Steps 0 to 11 come from the table. Steps 12 to 15 all map to 34. Anything else,
            // negatives included, is returned as typed.
            if (value >= 0 && value < 12)
                return metres[static_cast<size_t>(value)];
            return value <= 15 ? 34 : value;
        } else {
            // Since from == to returned early, this branch only serves Beaufort to knots. Steps 0
            // to 12 come from the table, and others pass through.
            static constexpr std::array<int, 13> knots = {0, 2, 5, 8, 13, 18, 24, 30, 37, 44, 52, 60, 70};
            return value >= 0 && value <= 12 ? knots[static_cast<size_t>(value)] : value;
        }
    case WindUnit::MetresPerSecond:
        return to == WindUnit::Beaufort ? beaufortOf(value, kMetresPerBeaufort) : scaled(value, 1.9438445);
    case WindUnit::Knots:
        return to == WindUnit::Beaufort ? beaufortOf(value, kKnotsPerBeaufort) : scaled(value, 0.5144444);
    }
    return value;
}

QString convertWind(const QString& text, WindUnit from, WindUnit to)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    qsizetype i = 0;
    // Bounds-checked, so reading past the end of the text is simply "not a digit".
    const auto isDigit = [&compact](qsizetype at) {
        return at < compact.size() && compact[at] >= QLatin1Char('0') && compact[at] <= QLatin1Char('9');
    };
    // Consumes digits from the shared index i, leaving i on the first non-digit after the run.
    const auto digitRun = [&]() {
        QString run;
        while (isDigit(i))
            run += compact[i++];
        return run;
    };
    while (i < compact.size() && !isDigit(i))
        ++i;
    const QString lower = digitRun();
    if (lower.isEmpty())
        return {};
    // Skips the separator, e.g. "-" in "3-4", before the upper run. With no second run, upper
    // stays empty.
    while (i < compact.size() && !isDigit(i))
        ++i;
    const QString upper = digitRun();
    // Runs too long for an int are no wind; they are cut to what fits the fields anyway.
    const int low = convertWindValue(lower.left(6).toInt(), from, to);
    QString result = QString::number(low);
    if (!upper.isEmpty()) {
        const int high = convertWindValue(upper.left(6).toInt(), from, to);
        // A range whose ends convert alike collapses to one value. Example: m/s "2-3" gives Bft 2
        // for both, so the result is "2".
        if (high != low)
            result += QLatin1Char('-') + QString::number(high);
    }
    return result;
}

QString milesToKilometres(float miles)
{
    return platform::numbers::formatFixed(static_cast<double>(miles) * 1.852, 2);
}

QString kilometresToMiles(float kilometres)
{
    return platform::numbers::formatFixed(static_cast<double>(kilometres) / 1.852, 2);
}

} // namespace entry::protocolunits
