// The missile launcher: FireMissile (also the Space key, while a race runs with no dialog open)
// makes a missile from `missileTemplate` at `gunPoint`. On its own trigger it breaks fracturable pieces that stand fixed (kinematic).
#pragma once

#include <memory>

#include "engine/core/reflection.h"
#include "engine/scene/prefab.h"

namespace game {

class TriggerControler : public engine::Component {
public:
    std::shared_ptr<engine::Prefab> missileTemplate;
    engine::Handle<engine::GameObject> gunPoint;

    void FireMissile();
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<TriggerControler>& type);

private:
    bool racing_ = false;
};

}  // namespace game
