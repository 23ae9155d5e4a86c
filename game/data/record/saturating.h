#pragma once
// Balances and stock counts are 32-bit in the save file. A damaged or long-played save can hold
// numbers near the edge of that range, so sums and products stop at the edge instead of wrapping.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// `wide` limited to the 32-bit range.
constexpr std::int32_t saturated(long long wide) {
    return static_cast<std::int32_t>(std::clamp<long long>(wide, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

// `value` + `by`, stopping at the ends of the 32-bit range.
constexpr std::int32_t saturatingSum(std::int32_t value, std::int32_t by) {
    return saturated(static_cast<long long>(value) + by);
}

// `value` × `by`, stopping at the ends of the 32-bit range.
constexpr std::int32_t saturatingProduct(std::int32_t value, std::int32_t by) {
    return saturated(static_cast<long long>(value) * by);
}

// Adds `by` to the stored count `value` in place, stopping at the ends of the range.
constexpr void addSaturating(std::int32_t& value, std::int32_t by) { value = saturatingSum(value, by); }

}  // namespace game
