// The rate-us pop-up: asks whether the player enjoys the game, then offers the store page.
// Rating or declining marks the prompt as done in the save record, which writes it with its
// next save.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class RateUIMenuManager : public engine::Component {
public:
    engine::Handle<engine::GameObject> UI1;  // "Enjoying the game?"
    engine::Handle<engine::GameObject> UI2;  // the offer to rate

    void onEnable() override;

    void enjoyingGame();
    void closeRateUs();
    void RateUSURL();
    void NeverShoRateUS();

    static void reflect(engine::TypeBuilder<RateUIMenuManager>& type);
};

}  // namespace game
