// What an animator can play. A state stands in for an artist's clip: a duration, whether it
// loops, a procedural pose that moves the object around its rest pose, and timed events.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/value.h"

namespace engine {

// bob: up and down along `axis` (position); spin: whole turns about `axis`; pulse: scale
// breathing by `amplitude` (0.1 = ±10 %); sway: rocking ±`amplitude` degrees about `axis`.
// `speed` is cycles (turns, for spin) per second.
enum class PoseKind { None, Bob, Spin, Pulse, Sway };

template <>
struct EnumNames<PoseKind> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"none", "bob", "spin", "pulse", "sway"};
        return n;
    }
};

enum class EventArgumentKind { None, Int, Float, String };

template <>
struct EnumNames<EventArgumentKind> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"none", "int", "float", "string"};
        return n;
    }
};

// At `time` seconds into the state (once per loop), `operation` is called on every component of
// the animator's object that has it.
struct AnimationEvent {
    float time = 0;
    std::string operation;
    EventArgumentKind argumentKind = EventArgumentKind::None;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;

    Value argument() const;
    static void reflect(FieldList<AnimationEvent>& fields);
};

struct AnimatorState {
    std::string name;
    float duration = 1;
    bool loop = true;
    // Where a state that does not loop goes when it ends; empty to hold its last pose.
    std::string next;
    PoseKind pose = PoseKind::None;
    float amplitude = 0;
    float speed = 1;
    Vector3 axis{0, 1, 0};
    std::vector<AnimationEvent> events;

    static void reflect(FieldList<AnimatorState>& fields);
};

// SetTrigger(trigger) while in `from` (empty: any state) plays `to`.
struct AnimatorTransition {
    std::string trigger;
    std::string from;
    std::string to;

    static void reflect(FieldList<AnimatorTransition>& fields);
};

}  // namespace engine
