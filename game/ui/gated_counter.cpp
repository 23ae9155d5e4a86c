#include "game/ui/gated_counter.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/number_text.h"

namespace game {

void GatedCounter::startRunning() {
    _startAddingCoins = true;
    if (engine::AudioSource* sound = CoinSound.get(); sound && !sound->isPlaying()) sound->Play();
}

void GatedCounter::startFrom(float initial, float target) {
    currentNumber = initial;
    initialNumber = initial;
    _desiredNumber = target;
    startRunning();
}

void GatedCounter::update() {
    if (!_startAddingCoins) return;
    if (currentNumber != _desiredNumber) {
        float step = coinsAnimationTime * world().time().deltaTime();
        bool arrived = false;
        if (initialNumber < _desiredNumber) {
            currentNumber += step * (_desiredNumber - initialNumber);
            arrived = currentNumber >= _desiredNumber;
        } else if (initialNumber > _desiredNumber) {
            currentNumber -= step * (initialNumber - _desiredNumber);
            arrived = currentNumber <= _desiredNumber;
        }
        if (arrived) {
            if (engine::AudioSource* sound = CoinSound.get(); sound && sound->isPlaying()) sound->Stop();
            currentNumber = _desiredNumber;
            _startAddingCoins = false;
        }
    }
    if (engine::Label* text = label()) text->setText(wholeNumberText(currentNumber));
}

void NoIncreamentor::reflect(engine::TypeBuilder<NoIncreamentor>& type) {
    // The shared fields are the base's; naming their type lets them convert to our own.
    type.field<float>("coinsAnimationTime", &NoIncreamentor::coinsAnimationTime)
        .field<engine::Handle<engine::AudioSource>>("CoinSound", &NoIncreamentor::CoinSound)
        .field("goldText", &NoIncreamentor::goldText)
        .operation("AddRemoveGold", &NoIncreamentor::AddRemoveGold)
        // A binding with one argument reaches the amount-only form under its own name.
        .operation("AddRemoveGoldAmount", &NoIncreamentor::AddRemoveGoldOnly);
}
void NoIncreamentor::AddRemoveGold(int initial, int goldAmount) {
    engine::Log::write(" initial" + std::to_string(initial));
    engine::Log::write("goldAmount " + std::to_string(goldAmount));
    startFrom(static_cast<float>(initial), static_cast<float>(static_cast<long long>(initial) + goldAmount));
}

void NoIncreamentor::AddRemoveGoldOnly(int) { startRunning(); }

void NumberAnimatorScript::reflect(engine::TypeBuilder<NumberAnimatorScript>& type) {
    type.field<float>("coinsAnimationTime", &NumberAnimatorScript::coinsAnimationTime)
        .field<engine::Handle<engine::AudioSource>>("CoinSound", &NumberAnimatorScript::CoinSound)
        .field("goldTextGui", &NumberAnimatorScript::goldTextGui)
        .operation("AddRemoveGold", &NumberAnimatorScript::AddRemoveGold);
}
void NumberAnimatorScript::AddRemoveGold(int amountToAdd, int initialAmount) {
    startFrom(static_cast<float>(initialAmount),
              static_cast<float>(static_cast<long long>(amountToAdd) + initialAmount));
}

}  // namespace game
