/*
 * Chains the position and form of the player and then of the two rivals into one hash. The raw
 * bytes of the floats go in, so the smallest difference in a position counts, and the order of the
 * racers is part of the result.
 */
#include "game/replay/race_digest.h"

#include "game/race/ai_controller.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/replay/replay_fingerprints.h"

namespace game {
namespace {
std::uint64_t mix(std::uint64_t hash, const engine::Component* racer, VehicleType form) {
    // A missing racer still adds a byte, so its absence shows in the digest.
    if (!racer) return fnv1a("-", 1, hash);
    engine::Vector3 at = racer->transform().position();
    float xyz[3] = {at.x, at.y, at.z};
    hash = fnv1a(xyz, sizeof xyz, hash);
    return fnv1a(&form, sizeof form, hash);
}
}  // namespace

std::uint64_t raceDigest() {
    std::uint64_t hash = fnv1a(nullptr, 0);
    PlayerController* player = MConstants::CurrentSelectedPlayer.get();
    hash = mix(hash, player, player ? player->VehicleType : VehicleType::Defualt);
    for (AiController* rival : {MConstants::Ai1.get(), MConstants::Ai2.get()})
        hash = mix(hash, rival, rival ? rival->VehicleType : VehicleType::Defualt);
    return hash;
}

}  // namespace game
