// A component: a piece of behaviour or data attached to a scene object. The runtime calls its
// lifecycle callbacks (see World for the order); a component only pays for the callbacks it
// overrides, because the per-frame lists hold only the components whose type overrides them.
#pragma once

#include <coroutine>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct TypeInfo;
struct Collision;
class Collider;

// Which callbacks a component type overrides; computed once per type at registration.
enum CallbackBits : uint32_t {
    kUpdate = 1u << 0,
    kFixedUpdate = 1u << 1,
    kLateUpdate = 1u << 2,
    // Contact callbacks: physics tells only the components that listen.
    kCollisionEnter = 1u << 3,
    kCollisionStay = 1u << 4,
    kCollisionExit = 1u << 5,
    kTriggerEnter = 1u << 6,
    kTriggerStay = 1u << 7,
    kTriggerExit = 1u << 8,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& typeInfo() const { return *type_; }
    const std::string& typeName() const;

    // A disabled component gets no frame callbacks; its object stays as it is.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return activeEnabled_; }

    // Calls one of this component's registered operations by name after `delay` seconds of game
    // time. Pending calls survive switching the object off; cancelInvoke() drops them. A type
    // declares the names its code calls later (TypeBuilder::delayedCalls), so that a load checks
    // them against its operations; a name it does not declare is logged at the call.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float interval);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking(std::string_view operation) const;
    // Calls a registered operation now; returns false (and logs) when there is none by that name.
    bool callOperation(std::string_view operation, const std::vector<Value>& arguments = {});

    // Starts a step-wise routine owned by this component; it runs at once until its first wait.
    // It stops when this object becomes inactive or is destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Lifecycle, in order. See World for when each is called. Public so that registration can
    // see which frame callbacks a type overrides.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    // Contact and trigger callbacks, raised by the physics system after each step.
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Called once the loader has resolved every reference of the file, before onFieldsLoaded: a
    // component whose fields name operations (UI bindings, animation events) checks that each
    // names one, and throws FieldRefusal (field_refusal.h) for the first that does not, so a
    // misspelt name refuses the load instead of failing when it fires.
    virtual void checkNames() const {}
    // Called after the loader set this component's designer fields (before awake).
    virtual void onFieldsLoaded() {}

private:
    friend class World;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool activeEnabled_ = false;
    bool destroyed_ = false;
    uint32_t invokeGeneration_ = 0;
    int updateSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1;
};

}  // namespace engine
