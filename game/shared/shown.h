// Showing and hiding optional scene objects: an absent one is skipped.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

inline void show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

inline void showAll(const std::vector<engine::Handle<engine::GameObject>>& objects, bool shown) {
    for (const auto& object : objects) show(object, shown);
}

inline bool isShown(const engine::Handle<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace game
