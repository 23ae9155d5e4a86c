#include "game/ui/number_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

std::string wholeNumberText(float value) {
    if (std::isnan(value)) return "0";
    // Converting a float outside the integer range is undefined; clamp first.
    constexpr float kLimit = 9.2e18f;
    if (value >= kLimit) return std::to_string(std::numeric_limits<std::int64_t>::max());
    if (value <= -kLimit) return std::to_string(std::numeric_limits<std::int64_t>::min());
    return std::to_string(static_cast<std::int64_t>(std::trunc(value)));
}

}  // namespace game
