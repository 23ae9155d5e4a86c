// How the counters print an amount: truncated toward zero to a whole number, in decimal.
#pragma once

#include <string>

namespace game {

// 12.9 -> "12", -0.5 -> "0". Values beyond the 64-bit range print as its end; NaN prints "0".
std::string wholeNumberText(float value);

}  // namespace game
