// Keyboard state that game code reads without knowing the window: the window sets it each
// frame, tests set it directly. "Down" and "up" hold for the one frame in which the key changed.
#pragma once

namespace engine {

enum class Key { Escape, Space, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, F1, F12 };
inline constexpr int kKeyCount = 12;

class Input {
public:
    static bool getKey(Key key);      // held now
    static bool getKeyDown(Key key);  // pressed this frame
    static bool getKeyUp(Key key);    // released this frame

    // Called by the window (or a test) for each key change of the frame.
    static void setKey(Key key, bool down);
    // Starts a new frame: this frame's presses and releases are forgotten, held keys stay.
    static void beginFrame();
    // Everything released and forgotten.
    static void reset();
};

}  // namespace engine
