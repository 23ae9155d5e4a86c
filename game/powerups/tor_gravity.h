// A simple attractor (a trigger volume on a body): fracture pieces that enter it are freed from
// their building and pulled, without being broken or whirled. The pull is the offset times
// ForceGN x (piece mass - attractor mass) / distance squared x BodyKf, so it falls off as
// 1 / distance and pushes away a piece lighter than the attractor's body.
#pragma once

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "game/powerups/pull_set.h"

namespace game {

class TorGravity : public engine::Component {
public:
    float ForceGN = 0;
    float BodyKf = 0;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void fixedUpdate() override;

    engine::Vector3 pullOn(float mass, engine::Vector3 offset) const;
    bool captures(const engine::Rigidbody& body) const { return pullSetHas(pulledBodies_, body); }

    static void reflect(engine::TypeBuilder<TorGravity>& type);

private:
    PullSet pulledBodies_;
    engine::Handle<engine::Rigidbody> body_;
};

}  // namespace game
