// Showing and hiding optional scene objects: an absent one is skipped.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

inline void show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

inline void showAll(const std::vector<engine::Handle<engine::GameObject>>& objects, bool shown) {
    for (const auto& object : objects) show(object, shown);
}

// Shows or hides the object a component (a button, a label) sits on.
inline void setShown(engine::Component* part, bool shown) {
    if (part) part->gameObject().setActive(shown);
}

// The first child of an object (a form button's pointer marker), or nullptr.
inline engine::GameObject* firstChild(engine::GameObject& object) {
    engine::Transform* child = object.transform().child(0);
    return child ? &child->gameObject() : nullptr;
}

inline bool isShown(const engine::Handle<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace game
