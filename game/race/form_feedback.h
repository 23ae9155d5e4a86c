// What a racer shows of its form beyond its model. A form that has just been switched on pops
// into shape (its body grows from `popFrom` of its size past full size and settles within
// `popSeconds`) while a burst of smoke (`changePuff`) hides the swap. A racer that drives a
// section meant for another form kicks up spray on water and snow (`splash`) or dust anywhere
// else (`dust`), and its engine sound drops to `wrongFormPitch`, for as long as it is slowed.
// Works on the player's forms and the rivals' alike; every part it names is optional.
#pragma once

#include "engine/audio/source/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/physics/collision.h"

namespace game {

class AiController;
class PlayerController;

class FormFeedback : public engine::Component {
public:
    engine::Handle<engine::GameObject> popped;
    float popSeconds = 0.35f;
    float popFrom = 0.55f;
    engine::Handle<engine::GameObject> changePuff;
    engine::Handle<engine::GameObject> dust;
    engine::Handle<engine::GameObject> splash;
    engine::Handle<engine::AudioSource> engineSound;
    float wrongFormPitch = 0.6f;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // The body's size (times its designed scale) `age` seconds into a pop.
    float popScale(float age) const;
    // Whether the racer on this object is driving in a form its section is not meant for.
    bool inWrongForm() const;

    static void reflect(engine::TypeBuilder<FormFeedback>& type);

private:
    void show(const engine::Handle<engine::GameObject>& effect, bool on);

    // The racer's controller on this object, looked up again only after objects or components
    // have come or gone (the world's structure version moved on).
    void findRacer() const;
    mutable PlayerController* player_ = nullptr;
    mutable AiController* rival_ = nullptr;
    mutable uint64_t racerFoundAt_ = 0;

    engine::Vector3 bodyScale_{1, 1, 1};
    float popAge_ = 0;
    bool onWetSection_ = false;
};

}  // namespace game
