/*
 * Takes one piece from standing part to loose rubble. On its first frame it registers with the HUD
 * and the collapse controller; after that, trigger contacts decide by component or tag whether it
 * joins a floor, freezes, is crushed or breaks. OnFractureObject does the counting and tells the
 * floor, while becomeRubble makes the physical change and is shared with the crusher and the
 * collapse controller.
 */
#include "game/powerups/fracture_controoler.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/powerups/adjacant_manager.h"
#include "game/powerups/colaps_controller.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/physics_layers.h"

namespace game {
namespace {
// A broken piece switches itself off after a whole number of seconds in [10, 14].
constexpr int kVanishAfterMin = 10;
// Included in the draw: range leaves out its upper bound, so the call passes this plus one.
constexpr int kVanishAfterMax = 14;
}  // namespace

void FractureControoler::reflect(engine::TypeBuilder<FractureControoler>& type) {
    type.field("adjacantManager", &FractureControoler::adjacantManager)
        .field("added", &FractureControoler::added)
        .operation("OnFractureObject", &FractureControoler::OnFractureObject)
        .operation("DeActiveSelf", &FractureControoler::DeActiveSelf);
}

engine::Rigidbody* FractureControoler::body() const { return gameObject().getComponent<engine::Rigidbody>(); }

bool FractureControoler::frozen() const {
    engine::Rigidbody* rb = body();
    return rb && engine::hasConstraint(rb->constraints(), engine::RigidbodyConstraints::FreezeAll);
}

// A piece without a body is never intact, so breaking it counts nothing.
bool FractureControoler::intact() const {
    engine::Rigidbody* rb = body();
    return rb && (rb->isKinematic() || frozen());
}

void FractureControoler::start() {
    index = 0;
    if (HudMenuManager* hud = HudMenuManager::Instance.get()) hud->TotalObjectToFractre += 1;
    if (ColapsController* collapse = ColapsController::current())
        collapse->allObjectsToDestroy.emplace_back(&gameObject());
    // A mesh collider stands in as a box of the same size.
    if (auto* mesh = gameObject().getComponent<engine::MeshCollider>()) {
        // The shape and trigger flag are read before the mesh collider is destroyed, since the box
        // takes them over.
        const bool trigger = mesh->isTrigger();
        const engine::Vector3 size = mesh->size(), center = mesh->center();
        world().destroy(*mesh);
        auto& box = gameObject().addComponent<engine::BoxCollider>();
        box.setSize(size);
        box.setCenter(center);
        box.setTrigger(trigger);
    }
}

void FractureControoler::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& touched = other.gameObject();
    if (auto* floor = touched.getComponent<AdjacantManager>()) joinFloor(*floor);
    if (touched.compareTag("Freez"))
        if (engine::Rigidbody* rb = body()) rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    if (touched.compareTag("Crusher")) {
        // Of the pieces the crusher touches, the first, fourth, seventh... vanish; the rest fall free.
        if (index % 3 == 0) gameObject().setActive(false);
        // Raised for vanishing and falling pieces alike, so the count runs over contacts: 0, 3 and
        // 6 vanish, 1, 2, 4 and 5 fall.
        ++index;
        if (engine::Rigidbody* rb = body()) rb->setConstraints(engine::RigidbodyConstraints::None);
        becomeRubble();
        // Detached so that it falls by itself and is not carried by its floor, which has its own
        // body once the collapse starts. It stays in the floor's fractureObjectList, so the
        // floor's percentage still divides by the full number of pieces.
        transform().setParent(nullptr);
    }
    if (touched.compareTag("Destroyer")) OnFractureObject();
}

void FractureControoler::joinFloor(AdjacantManager& floor) {
    if (added) return;
    added = true;
    adjacantManager = &floor;
    transform().setParent(&floor.transform());
    floor.fractureObjectList.emplace_back(this);
}

void FractureControoler::OnFractureObject() {
    // Must be tested before becomeRubble, which clears the kinematic flag; this is what keeps an
    // unfrozen piece from counting twice.
    if (intact()) {
        if (HudMenuManager* hud = HudMenuManager::Instance.get()) hud->CurrentObjectsFractured += 1;
        if (AdjacantManager* floor = adjacantManager.get()) {
            // Listed before CheckUpper runs, so the piece that crosses the threshold is included
            // in the share.
            floor->totalFracturedList.emplace_back(this);
            if (floor->checkUpper) floor->CheckUpper();
        }
        // Comes after the counter has been raised, so the check sees this break.
        if (HudMenuManager* hud = HudMenuManager::Instance.get()) hud->CheckGameOver();
    }
    becomeRubble();
    // becomeRubble leaves the constraints alone, so a frozen piece is still locked here and gets
    // no switch-off time.
    if (!frozen())
        invoke("DeActiveSelf",
               static_cast<float>(engine::Random::global().range(kVanishAfterMin, kVanishAfterMax + 1)));
}

void FractureControoler::becomeRubble() {
    if (engine::Rigidbody* rb = body()) rb->setKinematic(false);
    if (auto* collider = gameObject().getComponent<engine::Collider>()) collider->setTrigger(false);
    // Only the standing-building layer is replaced; a piece on some other layer keeps it, and a
    // repeated call changes nothing.
    if (gameObject().layer() == kStandingBuildingLayer) gameObject().setLayer(kDefaultLayer);
}

void FractureControoler::DeActiveSelf() { gameObject().setActive(false); }

}  // namespace game
