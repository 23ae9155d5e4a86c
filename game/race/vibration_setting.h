// The player's choice of a short vibration on each form change, kept among the game's
// preferences (on unless turned off in the settings pop-up).
#pragma once

namespace game {

inline constexpr int kFormChangeVibrationMilliseconds = 30;

bool vibrationOn();
// Saves the choice at once.
void setVibrationOn(bool on);

}  // namespace game
