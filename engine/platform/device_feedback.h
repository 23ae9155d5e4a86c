// What the phone itself does for the game: a short vibration (a form change), and the screen
// kept awake while a race runs. The browser build asks the page's Vibration and Screen Wake Lock
// APIs where the browser has them; the desktop build has neither and does nothing.
#pragma once

namespace engine {

// Whether this device can vibrate at all (the desktop cannot).
bool canVibrate();
void vibrate(int milliseconds);
// On while racing; the page asks again when it is shown after being hidden (the browser drops
// the lock then).
void keepScreenAwake(bool awake);

}  // namespace engine
