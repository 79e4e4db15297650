#pragma once

#include <cmath>

namespace scoring {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4). std::llrint follows the default
// floating-point rounding mode, which is exactly that.
inline long long roundHalfEven(float value)
{
    return std::llrint(value);
}

} // namespace scoring
