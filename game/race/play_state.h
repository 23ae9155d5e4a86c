// Plays a state on a racer's animator when it has one.
#pragma once

#include "engine/anim/animator.h"

namespace game {

inline void playState(engine::Animator* animator, const char* state) {
    if (animator) animator->Play(state);
}

}  // namespace game
