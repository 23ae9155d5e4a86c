// A rival's engine hum as the player hears it: full `volume` within `nearDistance` of the
// player's racer, fading (with the square of the remaining fraction) to silence at
// `farDistance`. It sets its source's volume every frame; the source's mute still applies.
#pragma once

#include "engine/audio/source/audio_source.h"
#include "engine/core/reflection.h"

namespace game {

class HumByDistance : public engine::Component {
public:
    engine::Handle<engine::AudioSource> engineSound;
    float volume = 0.2f;
    float nearDistance = 8;
    float farDistance = 80;

    void update() override;

    // The volume heard at `distance` units from the player's racer.
    float volumeAt(float distance) const;

    static void reflect(engine::TypeBuilder<HumByDistance>& type);
};

}  // namespace game
