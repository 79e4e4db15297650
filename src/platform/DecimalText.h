#pragma once

// Standard C++ only: the scoring algorithms, which use no Qt, write their point texts with it too.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace platform::numbers {

// Fixed-point text of a number with the given decimals and a point, rounded from its decimal value
// with halves away from zero. The decimal value is the number taken to six significant digits (more
// where the decimals asked for reach further):
// that drops the error of the binary representation (4.35 as a single-precision value is
// 4.3499999..., 12.35 is 12.3500004...), so that every number that reads as a half is rounded the
// same way: 4.35 gives "4.4", 12.35 "12.4", -2.25 "-2.3". A result of zero has no sign.
inline std::string fixedDecimalText(double value, int decimals)
{
    char buffer[64];
    const auto fallback = [&] {
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals < 0 ? 0 : decimals)
                .ptr;
        return std::string(buffer, end);
    };
    if (!std::isfinite(value) || decimals < 0 || decimals > 6) {
        return fallback();
    }
    // "d.ddddde+xx": the significant digits and the exponent. Six digits, or as many as reach one
    // place below the last decimal of a larger number (12345.678 to two decimals).
    std::int64_t digits = 0;
    int exponent = 0;
    int precision = 5;
    for (int pass = 0; pass < 2; ++pass) {
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, precision)
                .ptr;
        digits = 0;
        const char* p = buffer;
        for (; p < end && *p != 'e'; ++p) {
            if (*p >= '0' && *p <= '9') {
                digits = digits * 10 + (*p - '0');
            }
        }
        // to_chars writes no terminating zero: read the exponent within the written characters.
        exponent = 0;
        if (p < end) {
            const char* first = p + 1;
            if (first < end && *first == '+') {
                ++first;
            }
            std::from_chars(first, end, exponent);
        }
        if (exponent + decimals > 15) {
            return fallback(); // beyond what the digits can hold; no program number is that large
        }
        if (exponent + decimals + 1 <= precision) {
            break;
        }
        precision = exponent + decimals + 1;
    }
    // value = digits x 10^(exponent - precision); wanted: the value x 10^decimals as a whole number.
    int shift = exponent - precision + decimals;
    std::int64_t scaled = digits;
    if (shift >= 0) {
        while (shift-- > 0) {
            scaled *= 10;
        }
    } else if (shift < -(precision + 1)) {
        scaled = 0; // far below half of the last decimal
    } else {
        std::int64_t divisor = 1;
        while (shift++ < 0) {
            divisor *= 10;
        }
        scaled = digits / divisor + (digits % divisor * 2 >= divisor ? 1 : 0);
    }
    std::string text = std::to_string(scaled);
    if (decimals > 0) {
        if (text.size() <= static_cast<std::size_t>(decimals)) {
            text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
        }
        text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    if (value < 0 && scaled != 0) {
        text.insert(0, 1, '-');
    }
    return text;
}

} // namespace platform::numbers
