// The lightning strike: one second after it is switched on the strike object (visuals and a
// "Destroyer" collider that breaks every fracture piece it enters) appears; three seconds later
// it goes and the controller switches itself off. Switching it off early hides the strike at
// once and drops the pending steps.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class LightBombController : public engine::Component {
public:
    engine::Handle<engine::GameObject> LightningStrike;

    void onEnable() override;
    void onDisable() override;
    void StrikeLight();
    void ResetCamera();

    static void reflect(engine::TypeBuilder<LightBombController>& type);
};

}  // namespace game
