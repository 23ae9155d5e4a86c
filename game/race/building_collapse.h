// What the race asks of the level's fracturable building: bring it down when the destruction goal
// is reached, release every piece (the gorilla's blow), and clear the debris after a result. The
// collapse controller of the power-ups library is the one implementation; the race reaches the
// current one through Instance, which reads empty when the level has no building (or the debris
// has been cleared), so every caller skips the step then.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class BuildingCollapse : public engine::Component {
public:
    static inline engine::Handle<BuildingCollapse> Instance;

    virtual void StartColapsing() = 0;
    virtual void UnFreezeAll() = 0;
    virtual void ClearObjects() = 0;
};

}  // namespace game
