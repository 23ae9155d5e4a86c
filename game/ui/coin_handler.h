// Sequences a coin effect: shows the plain or the boosted effect, then, `countDelay` seconds on,
// starts its counter rolling from 0 up to the amount.
#pragma once

#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/label.h"
#include "game/ui/gated_counter.h"

namespace game {

class CoinHandler : public engine::Component {
public:
    engine::Handle<engine::Label> totalGoldText;  // kept for the designer; not written
    engine::Handle<NoIncreamentor> noIncreamentor;
    engine::Handle<engine::GameObject> coin1xAnimation;
    engine::Handle<engine::GameObject> coin3xAnimation;
    // Seconds from the effect to the start of the roll; a screen that leaves soon after the
    // payout wants it short, so the amount can be read before it goes.
    float countDelay = 2.0f;

    void OnGoldAddition(int coins, bool boosted);

    static void reflect(engine::TypeBuilder<CoinHandler>& type);

private:
    engine::Routine coinRoutine(int coins, bool boosted);

    int rollStart_ = 0;  // the roll always starts from 0
};

}  // namespace game
