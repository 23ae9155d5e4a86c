// Coin counters the designer attaches to effects: like SlidingNumber, but they run only after
// being started, play a coin sound while running and stop it on arrival. The two differ in the
// order of AddRemoveGold's arguments, their default rate and whether they log the call.
#pragma once

#include "engine/audio/source/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/ui/label.h"

namespace game {

class GatedCounter : public engine::Component {
public:
    float coinsAnimationTime = 1;  // fraction of the change per second
    engine::Handle<engine::AudioSource> CoinSound;

    void update() override;

    float shownNumber() const { return shown_; }
    float targetNumber() const { return target_; }
    bool running() const { return running_; }

protected:
    explicit GatedCounter(float rate) : coinsAnimationTime(rate) {}
    void startFrom(float initial, float target);
    void startRunning();
    virtual engine::Label* label() const = 0;

    float shown_ = 0, from_ = 0, target_ = 0;
    bool running_ = false;
};

class NoIncreamentor : public GatedCounter {
public:
    engine::Handle<engine::Label> goldText;

    NoIncreamentor() : GatedCounter(1) {}
    // Rolls from `initial` up (or down) by `goldAmount`; logs the call.
    void AddRemoveGold(int initial, int goldAmount);
    // Starts the counter towards the target it already has; the amount is not used.
    void AddRemoveGoldOnly(int goldAmount);

    static void reflect(engine::TypeBuilder<NoIncreamentor>& type);

protected:
    engine::Label* label() const override { return goldText.get(); }
};

class NumberAnimatorScript : public GatedCounter {
public:
    engine::Handle<engine::Label> goldTextGui;

    NumberAnimatorScript() : GatedCounter(2) {}
    // Note the order: the amount first, then where the roll starts.
    void AddRemoveGold(int amountToAdd, int initialAmount);

    static void reflect(engine::TypeBuilder<NumberAnimatorScript>& type);

protected:
    engine::Label* label() const override { return goldTextGui.get(); }
};

}  // namespace game
