// Keeps its object's forward axis pointing at `target` (usually the chase camera) every frame.
// While neither the target nor this object (or anything above it) has moved since the last aim,
// the aim stands and is not worked out again.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace game {

class LookAtCamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;

    void update() override;

    static void reflect(engine::TypeBuilder<LookAtCamera>& type);

private:
    bool aimed_ = false;
    engine::Vector3 aimedAt_{};
    engine::Vector3 aimedFrom_{};  // this object's position at the last aim
    uint64_t aimedStamp_ = 0;  // this transform's change stamp just after the last aim
};

}  // namespace game
