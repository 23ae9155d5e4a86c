#include "engine/platform/device_feedback.h"

namespace engine {

// The desktop has no vibration motor and its screen saver is the user's to choose.
bool canVibrate() { return false; }
void vibrate(int) {}
void keepScreenAwake(bool) {}

}  // namespace engine
