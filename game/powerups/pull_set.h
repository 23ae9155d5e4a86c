// The set of bodies a funnel or an attractor pulls, kept as weak handles (a pulled piece may be
// switched off or destroyed at any time), each body at most once.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace game {

using PullSet = std::vector<engine::Handle<engine::Rigidbody>>;

inline bool pullSetHas(const PullSet& set, const engine::Rigidbody& body) {
    return std::any_of(set.begin(), set.end(), [&](const auto& h) { return h.get() == &body; });
}
inline void pullSetAdd(PullSet& set, engine::Rigidbody& body) {
    if (!pullSetHas(set, body)) set.emplace_back(&body);
}
inline void pullSetRemove(PullSet& set, const engine::Rigidbody& body) {
    std::erase_if(set, [&](const auto& h) { return !h.get() || h.get() == &body; });
}

// A piece taken by a pull: a free body with no locks, no longer part of its building.
inline void releaseIntoPull(engine::Rigidbody& body, engine::GameObject& piece) {
    body.setKinematic(false);
    body.setConstraints(engine::RigidbodyConstraints::None);
    piece.transform().setParent(nullptr);
}

}  // namespace game
