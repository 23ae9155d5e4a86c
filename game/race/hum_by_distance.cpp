#include "game/race/hum_by_distance.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"

namespace game {

void HumByDistance::reflect(engine::TypeBuilder<HumByDistance>& type) {
    type.field("engineSound", &HumByDistance::engineSound)
        .field("volume", &HumByDistance::volume)
        .field("nearDistance", &HumByDistance::nearDistance)
        .field("farDistance", &HumByDistance::farDistance);
}

float HumByDistance::volumeAt(float distance) const {
    if (!(distance > nearDistance)) return volume;  // near, or a distance that is not a number
    if (!(farDistance > nearDistance) || distance >= farDistance) return 0;
    const float left = 1 - (distance - nearDistance) / (farDistance - nearDistance);
    return volume * left * left;
}

void HumByDistance::update() {
    engine::AudioSource* sound = engineSound.get();
    if (!sound) return;
    const PlayerController* player = MConstants::CurrentSelectedPlayer.get();
    // Without a racer to hear it from, the hum keeps its full volume.
    const float distance =
        player ? engine::Vector3::distance(transform().position(), player->transform().position()) : 0;
    sound->volume = volumeAt(distance);
}

}  // namespace game
