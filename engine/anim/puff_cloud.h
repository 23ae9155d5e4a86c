// A small particle effect made of the object's children: each child is one puff (a sphere of
// dust, a drop of spray) that a designer placed where it starts, at its full size. Over its
// `lifetime` a puff travels `drift` (units over the whole life, in the object's space) plus
// `spread` times its own start offset (outwards from the centre), grows to full size in the
// first fifth of its life and shrinks to nothing by its end.
//
// `loop` keeps the puffs coming, each a fraction of a life behind the one before, for as long as
// the object is on (dust behind a racer in the wrong form). Without it every puff starts together
// each time the object is switched on, and the object switches itself off when they are gone (a
// burst on a change of form). The clock follows game time, so a frozen race freezes the cloud.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class PuffCloud : public Component {
public:
    float lifetime = 0.6f;
    Vector3 drift{0, 1, 0};
    float spread = 1.0f;
    bool loop = true;

    void awake() override;
    void onEnable() override;
    void update() override;

    // How far (0 to 1) puff `index` of `count` is through its life `age` seconds after the cloud
    // was switched on; negative while a puff has not been shown yet.
    float phase(int index, int count, float age) const;

    static void reflect(TypeBuilder<PuffCloud>& type);

private:
    struct Puff {
        Handle<GameObject> object;
        Vector3 start;
        Vector3 scale;
    };
    void pose(float age);

    std::vector<Puff> puffs_;
    float age_ = 0;
};

}  // namespace engine
