// The tornado's funnel (a trigger volume on a body): every fracture piece it touches is broken
// off; of those, the first, third, fifth... are removed outright and the others are captured,
// pulled toward the funnel (pull falling with the square of the distance) and whirled about the
// vertical axis through targetTransform at OrbitSpeed x 10 degrees per second.
#pragma once

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "game/powerups/pull_set.h"
#include "game/race/carried_over.h"

namespace game {

// The count of pieces taken in outlives the funnel's activations, and so a race set up in place.
class TornadoGravity : public engine::Component, public CarriedOver {
public:
    engine::Handle<engine::GameObject> targetTransform;
    float ForceG = 0;
    float BodyKoeff = 0;
    float OrbitSpeed = 0;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void fixedUpdate() override;

    // The pull on a body of `mass` at `offset` from the funnel (funnel position - body position).
    engine::Vector3 pullOn(float mass, engine::Vector3 offset) const;
    size_t capturedCount() const { return pulledBodies_.size(); }
    bool captures(const engine::Rigidbody& body) const;
    std::vector<std::int32_t> carriedCounts() const override { return {piecesCaught_}; }
    void carryCounts(std::span<const std::int32_t> counts) override { piecesCaught_ = counts[0]; }

    static void reflect(engine::TypeBuilder<TornadoGravity>& type);

private:
    PullSet pulledBodies_;
    int piecesCaught_ = 0;  // from the funnel's making on, never reset
    engine::Handle<engine::Rigidbody> body_;
};

}  // namespace game
