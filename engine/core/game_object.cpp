/*
 * Works out whether an object is effectively active, adds its components and keeps the scene's
 * root list in step with parenting. An object counts as active only if it and every ancestor are
 * switched on. setActive and hierarchyChanged both compare that state before and after a change,
 * and call the world only when it flipped.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    // During construction the flag is stored without calling the world. Under an inactive parent
    // both states are false, so the world is not called then either.
    if (constructing_) return;
    bool now = activeInHierarchy();
    if (was == now) return;
    if (now)
        world_.activate(*this);
    else
        world_.deactivate(*this);
}

void GameObject::attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    component->owner_ = this;
    component->type_ = &type;
    // Taken before the move, which leaves component null.
    Component& ref = *component;
    components_.push_back(std::move(component));
    world_.attachComponent(*this, ref);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto component = type.create();
    Component* raw = component.get();
    attach(std::move(component), type);
    return raw;
}

void GameObject::leaveParent() {
    if (transform_.parent_) {
        transform_.detachFromParent();
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
}

void GameObject::joinParent() {
    // A destroyed object is not put back among the roots.
    if (!transform_.parent_ && scene_ && !destroyed_) scene_->roots_.push_back(this);
}

void GameObject::hierarchyChanged(bool wasActiveInHierarchy) {
    bool now = activeInHierarchy();
    if (constructing_ || destroyed_ || now == wasActiveInHierarchy) return;
    if (now)
        world_.activate(*this);
    else
        world_.deactivate(*this);
}

size_t GameObject::rootIndex() const {
    if (!scene_) return 0;
    auto& roots = scene_->roots_;
    // An object missing from the list yields the list's size.
    return static_cast<size_t>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

}  // namespace engine
