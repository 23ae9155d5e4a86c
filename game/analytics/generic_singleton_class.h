// Base of a component that must exist once for the whole run and survive scene loads. The first
// one created is kept in `instance`; a later one (a copy placed in a reloaded scene, say)
// destroys its own object as it is created. `Instance()` finds one in the loaded scenes or makes
// an object named after the type when there is none, so callers never see an empty instance.
#pragma once

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace game {

template <class T>
class GenericSingletonClass : public engine::Component {
public:
    // The single live T; empty until one is created or asked for.
    static inline engine::Handle<T> instance;

    static T* Instance() {
        if (instance) return instance.get();
        engine::World& world = engine::World::current();
        if (T* found = world.findObjectOfType<T>()) {
            instance = found;
        } else {
            engine::GameObject& object = world.createObject(engine::TypeRegistry::instance().of<T>().name);
            T& made = object.addComponent<T>();
            if (!instance) instance = &made;  // made inside a construction batch: not created yet
        }
        return instance.get();
    }

    // A derived type that overrides creation calls this first.
    void awake() override {
        world().dontDestroyOnLoad(gameObject());
        if (instance && instance.get() != this) {
            world().destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }
};

}  // namespace game
