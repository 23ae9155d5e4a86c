// The race HUD: the three progress sliders, the destruction counter that can complete a level,
// and the no-video popup of the reward wheel.
#pragma once

#include "engine/core/reflection.h"
#include "engine/ui/slider.h"

namespace game {

class HudMenuManager : public engine::Component {
public:
    static inline engine::Handle<HudMenuManager> Instance;

    int TotalObjectToFractre = 1;
    int CurrentObjectsFractured = 0;
    engine::Handle<engine::GameObject> noVideoPopup;
    engine::Handle<engine::Slider> UserPosition;
    engine::Handle<engine::Slider> AI1Position;
    engine::Handle<engine::Slider> AI2Position;

    void awake() override;

    void Reset();
    void CheckGameOver();
    engine::Routine IncreaseCount();
    void GameOverByLightning();
    void WaitToFinishGame();
    void OnClickCloseNoVideoPopup();

    // (CurrentObjectsFractured x 100) / TotalObjectToFractre in whole numbers; 0 with no total.
    int destructionPercentage() const;
    // The destruction goal decided this race (since the last Reset).
    bool goalReached() const { return goalReached_; }

    static void reflect(engine::TypeBuilder<HudMenuManager>& type);

private:
    bool goalReached_ = false;
};

// Sets a HUD slider when the HUD and that slider exist.
void setProgress(engine::Handle<engine::Slider> HudMenuManager::*slider, float value);

}  // namespace game
