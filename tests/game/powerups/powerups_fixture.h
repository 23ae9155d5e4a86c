// A race world with physics, a HUD and helpers that build fracture pieces, floors and a collapse
// controller the way a building does. Every helper puts what it makes at a spot of its own, so
// nothing touches by accident; the tests deliver the contacts they mean by calling the trigger
// handlers, as the physics system would.
#pragma once

#include <optional>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/powerups/adjacant_manager.h"
#include "game/powerups/colaps_controller.h"
#include "game/powerups/fracture_controoler.h"
#include "game/powerups/register_components.h"
#include "game/race/hud_menu_manager.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {

class PowerUpWorld : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        registerPowerUpComponents(engine::TypeRegistry::instance());
        hud = &world.createObject("hud").addComponent<HudMenuManager>();
        hud->Reset();
    }

    // A place 10 units along x from the last one (the origin is kept free for the tornado).
    engine::Vector3 spot() { return {10.0f * static_cast<float>(++spots_), 0, 0}; }

    // An intact piece: kinematic body, trigger box; its first frame registers it.
    FractureControoler& piece(bool frozen = false) { return piece(spot(), frozen); }
    FractureControoler& piece(engine::Vector3 at, bool frozen = false) {
        engine::GameObject& o = world.createObject("piece");
        o.setActive(false);
        o.transform().setPosition(at);
        auto& body = o.addComponent<engine::Rigidbody>();
        if (frozen)
            body.setConstraints(engine::RigidbodyConstraints::FreezeAll);
        else
            body.setKinematic(true);
        o.addComponent<engine::BoxCollider>().setTrigger(true);
        auto& p = o.addComponent<FractureControoler>();
        o.setActive(true);
        return p;
    }
    std::vector<FractureControoler*> pieces(int count, std::optional<engine::Vector3> at = std::nullopt) {
        std::vector<FractureControoler*> made;
        for (int i = 0; i < count; ++i) made.push_back(&piece(at ? *at : spot()));
        world.runFrame();  // their first frame
        return made;
    }
    // A floor volume with `count` pieces that have joined it.
    AdjacantManager& floor(int count, std::vector<FractureControoler*>* joined = nullptr) {
        engine::GameObject& o = world.createObject("floor");
        const engine::Vector3 at = spot();
        o.transform().setPosition(at);
        auto& volume = o.addComponent<engine::BoxCollider>();
        volume.setTrigger(true);
        auto& f = o.addComponent<AdjacantManager>();
        f.checkUpper = true;
        for (FractureControoler* p : pieces(count, at)) {
            p->onTriggerEnter(volume);
            if (joined) joined->push_back(p);
        }
        return f;
    }
    ColapsController& collapse() {
        engine::GameObject& o = world.createObject("building");
        o.transform().setPosition(spot());
        auto& c = o.addComponent<ColapsController>();
        engine::GameObject& crusher = world.createObject("crusher", &o);
        crusher.setActive(false);
        c.crusher = &crusher;
        return c;
    }
    // An object tagged `tag` with a trigger box, to touch pieces with.
    engine::Collider& tagged(const char* tag) {
        engine::GameObject& o = world.createObject(tag);
        o.transform().setPosition(spot());
        o.setTag(tag);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setTrigger(true);
        return box;
    }
    static engine::Rigidbody& bodyOf(FractureControoler& p) {
        return *p.gameObject().getComponent<engine::Rigidbody>();
    }
    static bool solid(FractureControoler& p) {
        return !p.gameObject().getComponent<engine::BoxCollider>()->isTrigger();
    }
    static bool shown(FractureControoler& p) { return p.gameObject().activeSelf(); }

    engine::PhysicsSystem physics{world};
    HudMenuManager* hud = nullptr;

private:
    int spots_ = 0;
};

}  // namespace game::testing
