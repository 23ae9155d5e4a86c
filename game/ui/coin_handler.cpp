/*
 * Runs a coin payout as a routine: OnGoldAddition starts it, and the effect swap and the counter's
 * roll follow as its waits run out.
 */
#include "game/ui/coin_handler.h"

#include "engine/core/world.h"
#include "game/shared/shown.h"

namespace game {

void CoinHandler::reflect(engine::TypeBuilder<CoinHandler>& type) {
    type.field("totalGoldText", &CoinHandler::totalGoldText)
        .field("noIncreamentor", &CoinHandler::noIncreamentor)
        .field("coin1xAnimation", &CoinHandler::coin1xAnimation)
        .field("coin3xAnimation", &CoinHandler::coin3xAnimation)
        .field("countDelay", &CoinHandler::countDelay)
        .operation("OnGoldAddition", &CoinHandler::OnGoldAddition);
}
void CoinHandler::OnGoldAddition(int coins, bool boosted) { startRoutine(coinRoutine(coins, boosted)); }

engine::Routine CoinHandler::coinRoutine(int coins, bool boosted) {
    if (boosted) {
        // With countDelay at 2, this extra wait puts the boosted roll 2.5 seconds after the start,
        // against 2 for the plain one.
        co_await engine::WaitForSeconds{0.5f};
        show(coin1xAnimation, false);
        show(coin3xAnimation, true);
    } else {
        show(coin1xAnimation, true);
        show(coin3xAnimation, false);
    }
    co_await engine::WaitForSeconds{countDelay};
    // Looked up after the waits, as the counter may be gone by then.
    if (NoIncreamentor* counter = noIncreamentor.get()) counter->AddRemoveGold(rollStart_, coins);
}

}  // namespace game
