#pragma once

#include <QString>

namespace entry::protocolunits {

// The wind units of the race protocol, numbered as the header field Wind stores them.
enum class WindUnit { MetresPerSecond = 1, Beaufort = 2, Knots = 3 };

// Converts a wind text ("4", "3-4", "Bft 5-6") from one unit into another: blanks and leading
// non-digits are dropped, the first run of digits is the lower value and the next run the upper
// one; each is converted, and the upper value follows after "-" when it converts differently.
// A text without digits gives an empty text.
QString convertWind(const QString& text, WindUnit from, WindUnit to);

// One value converted between the wind units by the fixed tables and factors.
int convertWindValue(int value, WindUnit from, WindUnit to);

// Course length: nautical miles to kilometres and back, two decimals with a comma.
QString milesToKilometres(float miles);
QString kilometresToMiles(float kilometres);

} // namespace entry::protocolunits
