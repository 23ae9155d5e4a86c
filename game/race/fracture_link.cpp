/*
 * Looks up a piece's Fracturable by type and tells it to break; without one nothing happens.
 */
#include "game/race/fracture_link.h"

#include "engine/core/game_object.h"

namespace game {

bool fractureObject(engine::GameObject& piece) {
    Fracturable* fracturable = piece.getComponent<Fracturable>();
    if (!fracturable) return false;
    fracturable->OnFractureObject();
    return true;
}

}  // namespace game
