#pragma once
// Float-to-integer truncation that stays defined for every input.
#include <cmath>
#include <cstdint>

namespace HelperDetail {

/// value truncated toward zero to a 32-bit integer; NaN gives 0, values past either end of the
/// range give that end.
inline std::int32_t TruncateToInt32(float value) {
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(static_cast<double>(value));
    if (whole >= 2147483647.0)
        return INT32_MAX;
    if (whole <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(whole);
}

} // namespace HelperDetail
