/*
 * Connects a component to its object and world: enabling, delayed calls and routines are passed on
 * to the World, and operations are found by name in the component's type. Most methods use the
 * owner or type without a check, so the component must be attached first; setEnabled also copes
 * without an owner.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, but the world is not told while the component has no owner, its
    // object is still being built or it is destroyed.
    if (destroyed_ || !owner_ || owner_->constructing_) return;
    World& w = world();
    if (enabled && !activeEnabled_ && owner_->activeInHierarchy()) {
        // A component first enabled now has not been awoken, so it goes through attachComponent
        // instead of enableComponent.
        if (!awoken_)
            w.attachComponent(*owner_, *this);
        else
            w.enableComponent(*this);
    } else if (!enabled && activeEnabled_) {
        w.disableComponent(*this);
    }
}

void Component::invoke(std::string_view operation, float delay) {
    // The interval of -1 stands for a call that does not repeat.
    world().scheduleInvoke(*this, std::string(operation), delay, -1);
}

void Component::invokeRepeating(std::string_view operation, float delay, float interval) {
    world().scheduleInvoke(*this, std::string(operation), delay, interval);
}

void Component::cancelInvoke() { world().cancelInvokes(*this, {}, true); }
void Component::cancelInvoke(std::string_view operation) { world().cancelInvokes(*this, operation, false); }
bool Component::isInvoking(std::string_view operation) const { return owner_->world().hasInvoke(*this, operation); }

bool Component::callOperation(std::string_view operation, const std::vector<Value>& arguments) {
    const OperationInfo* op = type_->findOperation(operation);
    if (!op) {
        Log::warning(typeName() + " has no operation " + std::string(operation));
        return false;
    }
    try {
        op->call(*this, arguments);
    } catch (const std::exception& e) {
        Log::error("Exception in " + typeName() + "." + std::string(operation) + ": " + e.what());
    }
    // True means the operation was found, not that it succeeded: a standard exception from it is
    // logged and goes no further.
    return true;
}

RoutineId Component::startRoutine(Routine routine) {
    if (!owner_->activeInHierarchy()) {
        Log::warning("Routine of " + typeName() + " not started: its object is inactive");
        return 0;
    }
    return world().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    // 0 is what startRoutine returns when it refuses, so its result can be passed here unchecked.
    if (id) world().stopRoutines(*this, id);
}

void Component::stopAllRoutines() { world().stopRoutines(*this); }

}  // namespace engine
