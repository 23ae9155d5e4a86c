// Debris: the pieces of a broken obstacle and the limbs of a knocked-over shooter once they no
// longer matter to play. They hit neither racers nor each other, and they settle: drag stops
// their sliding so they fall asleep on the track instead of skating on until they are switched
// off (sliding pieces were most of a busy level's contact work).
#pragma once

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/race/physics_layers.h"

namespace game {

// Linear and angular drag of settling debris: a piece sliding at 5 m/s stops within a second.
inline constexpr float kDebrisDrag = 3;

inline void retireAsDebris(engine::Rigidbody& piece) {
    piece.gameObject().setLayer(kDebrisLayer);
    piece.setDrag(kDebrisDrag);
    piece.setAngularDrag(kDebrisDrag);
}

}  // namespace game
