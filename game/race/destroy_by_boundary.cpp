/*
 * Destroys the object that owns the trigger, not the collider that leaves it, when a collider
 * tagged "Boundary" exits.
 */
#include "game/race/destroy_by_boundary.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

void DestroyByBoundary::reflect(engine::TypeBuilder<DestroyByBoundary>&) {}

void DestroyByBoundary::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().compareTag("Boundary")) world().destroy(gameObject());
}

}  // namespace game
