#include "game/race/fracture_link.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace game {

bool fractureObject(engine::GameObject& piece) {
    for (const auto& component : piece.components()) {
        if (component->typeName() != "FractureControoler") continue;
        if (!component->typeInfo().findOperation("OnFractureObject")) return false;
        return component->callOperation("OnFractureObject");
    }
    return false;
}

}  // namespace game
