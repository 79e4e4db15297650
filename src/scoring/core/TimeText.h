#pragma once

#include <string>
#include <string_view>

namespace scoring {

// Times are stored as "hh:mm:ss" and handled as whole seconds while scoring.
inline constexpr int kStopWatchMaxHours = 99;
inline constexpr int kClockMaxHours = 23;

// True for an empty text and for an untouched input mask ("  :  :", "  :  :  "): no digit at all.
bool isEmptyTimeText(std::string_view text);

// Reads hours, minutes and seconds from the fixed positions 1-2, 4-5 and 7-8; the separators
// are not looked at. A blank (or any other non-digit, or a missing character) counts as "0".
// A leading "-" makes the time negative (a stored corrected time, see correctedTimeText()).
int secondsOfTimeText(std::string_view text);

// "hh:mm:ss" with at least two digits for the hours ("00:05:07", "123:00:00"). Negative
// values give "00:00:00".
std::string timeTextOfSeconds(int seconds);

// The stored text of a corrected time: empty for 0, "hh:mm:ss" above, and "-h:mm:ss" below 0
// (down to -9:59:59, which keeps it within the eight characters of the field and readable by
// secondsOfTimeText()).
std::string correctedTimeText(int seconds);

struct TimeDifference {
    std::string text;      // empty when start or finish is empty
    bool negative = false; // finish before start: the text is "00:00:00"
};
TimeDifference timeDifference(std::string_view start, std::string_view finish);

// The input check of a typed time: eight characters with digits at positions 1, 2, 4, 5, 7
// and 8, hours up to maxHours (99 for a stop-watch, 23 for a clock), minutes and seconds up to 59.
enum class TimeTextCheck { Valid, Malformed, HoursTooLarge, MinutesOrSecondsTooLarge };
TimeTextCheck checkTimeText(std::string_view text, int maxHours);

// A time typed as digits alone, the separators left out: six digits are "hhmmss", five "hmmss";
// with minutesAndSeconds (a stop-watch, whose times are mostly below an hour) four digits are
// "mmss" and three "mss". Gives "hh:mm:ss", or the text itself when it is not such a run of
// digits (the check above then tells what is wrong with it).
std::string timeTextOfDigits(std::string_view text, bool minutesAndSeconds);

} // namespace scoring
