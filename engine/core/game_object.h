// A scene object: name, tag, layer, its own active flag, a transform and an ordered list of
// components. The scene owns its objects; an object owns its components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        layer_ = layer;
        transform_.tellWatchers();  // what the object meets may change with it
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Switching on or off cascades to the children, in child order.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component), TypeRegistry::instance().of<T>());
        return ref;
    }
    // Adds a component of a registered type by its registered name; nullptr when unknown.
    Component* addComponent(const TypeInfo& type);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    // The first component that is a T and is enabled.
    template <class T>
    T* getEnabledComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_ && c->enabled_)
                if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        return found;
    }
    // This object first, then its descendants depth first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* c = getComponent<T>()) return c;
        for (Transform* child : transform_.children())
            if (auto* c = child->gameObject().getComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren<T>(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool isDestroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Scene;

    template <class T>
    void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* c : getComponents<T>()) found.push_back(c);
        for (Transform* child : transform_.children()) child->gameObject().collectInChildren<T>(found, includeInactive);
    }
    void attach(std::unique_ptr<Component> component, const TypeInfo& type);
    // Hierarchy bookkeeping for Transform::setParent.
    void leaveParent();
    void joinParent();
    void hierarchyChanged(bool wasActiveInHierarchy);
    size_t rootIndex() const;

    World& world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool constructing_ = false;  // built by a loader that has not finished yet
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

template <class P>
P* findComponentOn(GameObject& object) {
    return object.getComponent<P>();
}

}  // namespace engine
