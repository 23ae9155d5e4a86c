// Which contact and trigger callbacks a component's class overrides. A resting pile raises
// thousands of stay events a step; most objects in it carry only colliders, bodies and renderers,
// whose callbacks are the empty defaults, so the tracker skips a side with nobody to tell.
#pragma once

#include <cstdint>

namespace engine {
class Component;
}

namespace engine::detail {

enum ContactCallbackBits : uint8_t {
    kCollisionEnterCallback = 1u << 0,
    kCollisionStayCallback = 1u << 1,
    kCollisionExitCallback = 1u << 2,
    kTriggerEnterCallback = 1u << 3,
    kTriggerStayCallback = 1u << 4,
    kTriggerExitCallback = 1u << 5,
    kAllContactCallbacks = 0x3f,
};

// The callbacks `component`'s class (or any class between it and Component) overrides. Where
// that cannot be told on this compiler, every bit is set: events are then always delivered.
uint8_t contactCallbacksOf(const Component& component);

}  // namespace engine::detail
