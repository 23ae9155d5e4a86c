// The level's building collapse: every piece registers here on its first frame. When the
// destruction goal is reached the crusher is switched on and every floor falls as one body; the
// gorilla's blow releases the pieces; after a result the pieces and this controller's own object
// (the building) are destroyed, and Instance reads empty until the next building is created.
#pragma once

#include <vector>

#include "engine/core/reflection.h"
#include "game/race/building_collapse.h"

namespace game {

class AdjacantManager;

class ColapsController : public BuildingCollapse {
public:
    std::vector<engine::Handle<AdjacantManager>> adManager;
    engine::Handle<engine::GameObject> crusher;
    std::vector<engine::Handle<engine::GameObject>> allObjectsToDestroy;  // in registration order

    // The collapse controller Instance names, or nullptr.
    static ColapsController* current();

    void awake() override;
    void onDestroy() override;

    void StartColapsing() override;
    void UnFreezeAll() override;
    void ClearObjects() override;

    static void reflect(engine::TypeBuilder<ColapsController>& type);
};

}  // namespace game
