/*
 * Converts between "hh:mm:ss" texts and whole seconds, checks typed times, and expands times typed
 * as digits only. Reading is lenient: it uses fixed positions and counts non-digits as zero.
 * checkTimeText is the strict input check. Writing clamps negative values, except in corrected
 * times, which keep a sign down to a limit.
 */
#include "scoring/core/TimeText.h"

#include <algorithm>
#include <cstdio>

namespace scoring {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Two characters from the given position; blanks and anything else that is no digit count as 0.
int fieldAt(std::string_view text, std::size_t pos)
{
    // Each non-digit counts as 0 and still shifts the value, so " 5" gives 5 but "1:" gives 10.
    int value = 0;
    for (std::size_t i = pos; i < pos + 2; ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        value = value * 10 + (isDigit(c) ? c - '0' : 0);
    }
    return value;
}

} // namespace

bool isEmptyTimeText(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), isDigit);
}

int secondsOfTimeText(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    // "01:02:03" gives 3600 + 120 + 3 = 3723. "-0:10:05" reads "-0", "10" and "05" as 0, 10 and 5,
    // which gives 605 and then -605 because of the leading "-".
    const int seconds = fieldAt(text, 0) * 3600 + fieldAt(text, 3) * 60 + fieldAt(text, 6);
    return text.front() == '-' ? -seconds : seconds;
}

std::string timeTextOfSeconds(int seconds)
{
    seconds = std::max(seconds, 0);
    char buffer[32];
    // Hours are not wrapped at 24: 360000 seconds gives "100:00:00".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

std::string correctedTimeText(int seconds)
{
    if (seconds == 0) {
        return {};
    }
    if (seconds > 0) {
        return timeTextOfSeconds(seconds);
    }
    // The cap keeps the hours to one digit; -40000 seconds gives "-9:59:59".
    seconds = std::min(-seconds, 9 * 3600 + 59 * 60 + 59);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "-%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

TimeDifference timeDifference(std::string_view start, std::string_view finish)
{
    // An untouched mask is as empty as an empty text: read as 00:00:00 it would turn a finishing
    // clock time into a sailed time.
    if (isEmptyTimeText(start) || isEmptyTimeText(finish)) {
        return {};
    }
    const int difference = secondsOfTimeText(finish) - secondsOfTimeText(start);
    if (difference < 0) {
        return {timeTextOfSeconds(0), true};
    }
    return {timeTextOfSeconds(difference), false};
}

TimeTextCheck checkTimeText(std::string_view text, int maxHours)
{
    if (text.size() != 8) {
        return TimeTextCheck::Malformed;
    }
    // The separator positions 2 and 5 are not checked; any character there passes.
    for (const std::size_t pos : {0u, 1u, 3u, 4u, 6u, 7u}) {
        if (!isDigit(text[pos])) {
            return TimeTextCheck::Malformed;
        }
    }
    if (fieldAt(text, 0) > maxHours) {
        return TimeTextCheck::HoursTooLarge;
    }
    if (fieldAt(text, 3) > 59 || fieldAt(text, 6) > 59) {
        return TimeTextCheck::MinutesOrSecondsTooLarge;
    }
    return TimeTextCheck::Valid;
}

std::string timeTextOfDigits(std::string_view text, bool minutesAndSeconds)
{
    const std::size_t shortest = minutesAndSeconds ? 3 : 5;
    if (text.size() < shortest || text.size() > 6 || !std::all_of(text.begin(), text.end(), isDigit)) {
        return std::string(text);
    }
    // Short runs are padded on the left: "507" with minutesAndSeconds becomes "000507" and then
    // "00:05:07", and "12345" becomes "01:23:45".
    const std::string digits = std::string(6 - text.size(), '0') + std::string(text);
    return digits.substr(0, 2) + ':' + digits.substr(2, 2) + ':' + digits.substr(4, 2);
}

} // namespace scoring
