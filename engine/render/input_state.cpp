/*
 * Keeps held, pressed and released flags for each key in one table shared by the whole program.
 * beginFrame has to run before the frame's setKey calls, or it wipes their changes.
 */
#include "engine/render/input_state.h"

#include <array>

namespace engine {
namespace {
struct KeyState {
    bool held = false, pressed = false, released = false;
};
std::array<KeyState, kKeyCount>& keys() {
    static std::array<KeyState, kKeyCount> state{};
    return state;
}
KeyState* stateOf(Key key) {
    int index = static_cast<int>(key);
    // A key outside the table gives null, which reads as not held and is ignored when set.
    return index >= 0 && index < kKeyCount ? &keys()[index] : nullptr;
}
}  // namespace

bool Input::getKey(Key key) { return stateOf(key) && stateOf(key)->held; }
bool Input::getKeyDown(Key key) { return stateOf(key) && stateOf(key)->pressed; }
bool Input::getKeyUp(Key key) { return stateOf(key) && stateOf(key)->released; }

void Input::setKey(Key key, bool down) {
    KeyState* state = stateOf(key);
    if (!state || state->held == down) return;  // key repeat is not a new press
    // A press and release within one frame leaves both flags set and held false.
    state->held = down;
    (down ? state->pressed : state->released) = true;
}

void Input::beginFrame() {
    for (KeyState& state : keys()) state.pressed = state.released = false;
}

void Input::reset() { keys().fill({}); }

}  // namespace engine
