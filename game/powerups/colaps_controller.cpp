/*
 * Runs the building's collapse in stages over the list of pieces that registered themselves.
 * StartColapsing turns on the crusher and gives the floors bodies, UnFreezeAll lets the pieces go,
 * and ClearObjects destroys pieces and building. The shared Instance handle is claimed in awake,
 * and pieces find their controller through it.
 */
#include "game/powerups/colaps_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/powerups/adjacant_manager.h"
#include "game/powerups/fracture_controoler.h"

namespace game {

void ColapsController::reflect(engine::TypeBuilder<ColapsController>& type) {
    type.field("adManager", &ColapsController::adManager)
        .field("crusher", &ColapsController::crusher)
        .field("allObjectsToDestroy", &ColapsController::allObjectsToDestroy)
        .operation("StartColapsing", &ColapsController::StartColapsing)
        .operation("UnFreezeAll", &ColapsController::UnFreezeAll)
        .operation("ClearObjects", &ColapsController::ClearObjects);
}

// Instance is held as the base type, so a collapse of another kind also gives nullptr here.
ColapsController* ColapsController::current() { return dynamic_cast<ColapsController*>(Instance.get()); }

void ColapsController::awake() { Instance = this; }

void ColapsController::onDestroy() {
    // Gives up Instance only while it still names this controller, so a building that has claimed
    // it since keeps it.
    if (Instance.get() == this) Instance.reset();
}

void ColapsController::StartColapsing() {
    if (engine::GameObject* c = crusher.get()) c->setActive(true);
    for (const auto& floor : adManager)
        if (AdjacantManager* f = floor.get())
            if (!f->gameObject().getComponent<engine::Rigidbody>()) f->gameObject().addComponent<engine::Rigidbody>();
}

void ColapsController::UnFreezeAll() {
    for (size_t p = 0; p < allObjectsToDestroy.size(); ++p) {
        engine::GameObject* piece = allObjectsToDestroy[p].get();
        engine::Rigidbody* body = piece ? piece->getComponent<engine::Rigidbody>() : nullptr;
        if (!body) continue;
        // Every fourth registered piece vanishes instead of falling: of 27 pieces, 0, 4, 8 up to
        // 24 go, which is 7, and 20 are released.
        if (p % 4 == 0) {
            piece->setActive(false);
        } else {
            body->setKinematic(false);
            body->setConstraints(engine::RigidbodyConstraints::None);
            if (auto* fracture = piece->getComponent<FractureControoler>()) fracture->becomeRubble();
        }
    }
}

void ColapsController::ClearObjects() {
    for (const auto& handle : allObjectsToDestroy)
        if (engine::GameObject* piece = handle.get()) {
            piece->setActive(false);
            world().destroy(*piece);
        }
    allObjectsToDestroy.clear();
    world().destroy(gameObject());
    // Emptied here too, so current() gives nullptr as soon as this returns.
    Instance.reset();
}

}  // namespace game
