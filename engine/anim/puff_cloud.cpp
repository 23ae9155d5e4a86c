/*
 * Moves and scales the object's children as puffs, working each pose out afresh from the start
 * offsets and scales that awake recorded. Nothing adds up from frame to frame, so the age alone
 * fixes the picture.
 */
#include "engine/anim/puff_cloud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void PuffCloud::reflect(TypeBuilder<PuffCloud>& type) {
    type.field("lifetime", &PuffCloud::lifetime)
        .field("drift", &PuffCloud::drift)
        .field("spread", &PuffCloud::spread)
        .field("loop", &PuffCloud::loop);
}

void PuffCloud::awake() {
    puffs_.clear();
    for (Transform* child : transform().children())
        puffs_.push_back({Handle<GameObject>(&child->gameObject()), child->localPosition(), child->localScale()});
}

void PuffCloud::onEnable() {
    age_ = 0;
    pose(0);
}

float PuffCloud::phase(int index, int count, float age) const {
    float life = std::max(lifetime, 0.01f);
    if (!loop) return age / life;
    // Puff i joins i / count of a life late, then comes round again every life.
    float since = age / life - static_cast<float>(index) / static_cast<float>(std::max(count, 1));
    // Puff 1 of 4 at age 0.9 with a life of 0.6 has 1.5 - 0.25 = 1.25, so it is a quarter into its
    // second round.
    return since < 0 ? since : since - std::floor(since);
}

void PuffCloud::update() {
    age_ += world().time().deltaTime();
    if (!loop && age_ >= lifetime) {
        gameObject().setActive(false);
        return;
    }
    pose(age_);
}

void PuffCloud::pose(float age) {
    const int count = static_cast<int>(puffs_.size());
    for (int i = 0; i < count; ++i) {
        GameObject* puff = puffs_[static_cast<size_t>(i)].object.get();
        // A destroyed puff keeps its index, so the others keep their timing.
        if (!puff) continue;
        const Puff& p = puffs_[static_cast<size_t>(i)];
        float t = phase(i, count, age);
        if (t < 0) {
            puff->transform().setLocalScale({0, 0, 0});
            continue;
        }
        t = std::min(t, 1.0f);
        // Size is 0.5 at t = 0.1, 1 at 0.2 and 0.5 again at 0.6.
        float size = t < 0.2f ? t / 0.2f : (1 - t) / 0.8f;
        puff->transform().setLocalPosition(p.start + p.start * (spread * t) + drift * t);
        puff->transform().setLocalScale(p.scale * size);
    }
}

}  // namespace engine
