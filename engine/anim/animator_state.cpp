/*
 * Picks the argument an animation event passes on, and lists the fields of events, states and
 * transitions by name for reflection.
 */
#include "engine/anim/animator_state.h"

namespace engine {

// The kind alone decides which of the three stored arguments counts; the other two are ignored
// even when set. Animator::fire tests for None itself and then passes no argument at all.
Value AnimationEvent::argument() const {
    switch (argumentKind) {
        case EventArgumentKind::None: return {};
        case EventArgumentKind::Int: return intArgument;
        case EventArgumentKind::Float: return floatArgument;
        case EventArgumentKind::String: return stringArgument;
    }
    // Reached only if the kind holds a number outside the enum.
    return {};
}

void AnimationEvent::reflect(FieldList<AnimationEvent>& fields) {
    fields.field("time", &AnimationEvent::time)
        .field("operation", &AnimationEvent::operation)
        .field("argumentKind", &AnimationEvent::argumentKind)
        .field("intArgument", &AnimationEvent::intArgument)
        .field("floatArgument", &AnimationEvent::floatArgument)
        .field("stringArgument", &AnimationEvent::stringArgument);
}

void AnimatorState::reflect(FieldList<AnimatorState>& fields) {
    // The events field is a list of AnimationEvent, which describes its own fields above.
    fields.field("name", &AnimatorState::name)
        .field("duration", &AnimatorState::duration)
        .field("loop", &AnimatorState::loop)
        .field("next", &AnimatorState::next)
        .field("pose", &AnimatorState::pose)
        .field("amplitude", &AnimatorState::amplitude)
        .field("speed", &AnimatorState::speed)
        .field("axis", &AnimatorState::axis)
        .field("events", &AnimatorState::events);
}

void AnimatorTransition::reflect(FieldList<AnimatorTransition>& fields) {
    fields.field("trigger", &AnimatorTransition::trigger)
        .field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to);
}

}  // namespace engine
