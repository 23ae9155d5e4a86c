/*
 * Rolls a displayed number from a start value to a target and writes it to whichever label the
 * subclass supplies. Each AddRemoveGold turns its two integers into a start and a target for
 * startFrom, which raises the running flag; update then moves the number every frame and lowers
 * the flag on arrival. While the flag is down, update returns at once and the label keeps its last
 * text.
 */
#include "game/ui/gated_counter.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/number_text.h"

namespace game {

void GatedCounter::startRunning() {
    running_ = true;
    // Play is skipped while the sound is already going, so a start during a roll does not call it
    // again.
    if (engine::AudioSource* sound = CoinSound.get(); sound && !sound->isPlaying()) sound->Play();
}

void GatedCounter::startFrom(float initial, float target) {
    shown_ = initial;
    from_ = initial;
    target_ = target;
    startRunning();
}

void GatedCounter::update() {
    if (!running_) return;
    if (shown_ != target_) {
        // The step is a share of the whole change, so the duration does not depend on the amount:
        // at rate 1 and 0.02 s a frame, 100 to 150 moves by 1 a frame and takes about a second.
        float step = coinsAnimationTime * world().time().deltaTime();
        bool arrived = false;
        if (from_ < target_) {
            shown_ += step * (target_ - from_);
            arrived = shown_ >= target_;
        } else if (from_ > target_) {
            shown_ -= step * (from_ - target_);
            arrived = shown_ <= target_;
        }
        if (arrived) {
            if (engine::AudioSource* sound = CoinSound.get(); sound && sound->isPlaying()) sound->Stop();
            // The last step may overshoot, so the number is set to the exact target, which the
            // label below still prints in this frame.
            shown_ = target_;
            running_ = false;
        }
    }
    if (engine::Label* text = label()) text->setText(wholeNumberText(shown_));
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
    // Widened before adding, because the sum of two ints may not fit an int.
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
