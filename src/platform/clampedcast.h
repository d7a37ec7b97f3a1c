#pragma once

#include <cmath>
#include <limits>

// A real number as an integer type, clamped to that type's range; NaN gives
// 0. Converting a real outside the range is undefined behaviour, and movie
// files hold whatever numbers their makers wrote.
template <typename Integer> Integer clampedcast(double value)
{
    constexpr Integer lowest = std::numeric_limits<Integer>::min();
    constexpr Integer highest = std::numeric_limits<Integer>::max();
    if (std::isnan(value))
        return 0;
    if (value <= double(lowest))
        return lowest;
    // The largest 64-bit integer rounds up to 2^63 as a real, which is out of range.
    if (value >= double(highest))
        return highest;
    return Integer(value);
}
