/*
 * Plays named animation states on a game object: it keeps one current state and a clock, fires the
 * state's timed events and moves the transform by a small procedural pose. Each update makes sure
 * a state is playing, takes at most one waiting trigger, then advances the clock, which fires
 * events before it poses. State changes go through enter, which undoes the pose and restarts the
 * clock. The pose is held as an offset on top of the transform, so movement by other code between
 * frames survives. Event handlers may switch states or destroy the animator in mid-update, so the
 * code after them checks before touching members.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_refusal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// A frame far longer than a loop (a stall, a huge time step) fires each event at most this many
// times instead of spinning.
constexpr double kMaxLoopsPerFrame = 1000;
}  // namespace

const AnimatorState* Animator::find(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Undoes the offset by inverting how applyPose added it: subtract, multiply by the inverse on the
// right, divide. Resetting the fields makes a second call harmless.
void Animator::removeOffset() {
    Transform& t = transform();
    if (offsetPosition_ != Vector3{}) t.setLocalPosition(t.localPosition() - offsetPosition_);
    if (offsetRotation_ != Quaternion::identity()) t.setLocalRotation(t.localRotation() * offsetRotation_.inverse());
    if (offsetScale_ != 1 && offsetScale_ != 0) t.setLocalScale(t.localScale() * (1 / offsetScale_));
    offsetPosition_ = {};
    offsetRotation_ = Quaternion::identity();
    offsetScale_ = 1;
}

void Animator::awake() {
    woken_ = true;
    startDefault();
}

// The state name must be cleared before startDefault, which returns at once while one is set.
// Before awake this only resets; awake then starts the default state.
void Animator::rewind() {
    removeOffset();
    triggers_.clear();
    current_.clear();
    stateTime_ = 0;
    if (woken_) startDefault();
}

void Animator::startDefault() {
    if (!current_.empty()) return;  // already playing (perhaps played before it woke)
    if (!defaultState.empty())
        Play(defaultState);
    else if (!states.empty())
        enter(states.front());
}

void Animator::Play(std::string stateName) {
    const AnimatorState* state = find(stateName);
    if (!state) {
        Log::warning("Animator on " + gameObject().name() + " has no state \"" + stateName + "\"");
        return;
    }
    // Playing the current state again lets it run on without restarting its clock.
    if (current_ == stateName) return;
    enter(*state);
}

void Animator::enter(const AnimatorState& state) {
    // Give back what the old pose moved, so a pulse that ends leaves the object's own scale.
    removeOffset();
    current_ = state.name;
    stateTime_ = 0;
    // Counts entries, not names, so fireEvents also notices a trigger that re-enters the same
    // state.
    ++entries_;
}

void Animator::SetTrigger(std::string trigger) {
    bool known = std::any_of(transitions.begin(), transitions.end(),
                             [&](const AnimatorTransition& t) { return t.trigger == trigger; });
    if (!known) {
        Log::warning("Animator on " + gameObject().name() + " has no transition for trigger \"" + trigger + "\"");
        return;
    }
    triggers_.insert(std::move(trigger));
    // Starts the default state first, so a transition leaving it can match even before the first
    // update. A trigger that fits no transition yet stays waiting, and later updates try it again.
    startDefault();
    takeTriggers();
}

// The first matching transition in list order wins, and an empty from matches whatever state is
// playing. The trigger is used up even when its target state does not exist.
bool Animator::takeTriggers() {
    if (triggers_.empty()) return false;  // no trigger waiting (most frames)
    for (const AnimatorTransition& t : transitions) {
        if (!triggers_.contains(t.trigger)) continue;
        if (!t.from.empty() && t.from != current_) continue;
        const AnimatorState* target = find(t.to);
        triggers_.erase(t.trigger);
        if (!target) {
            Log::warning("Animator on " + gameObject().name() + ": trigger \"" + t.trigger + "\" leads to no state \"" +
                         t.to + "\"");
            return false;
        }
        enter(*target);
        return true;
    }
    return false;
}

void Animator::update() {
    const Time& time = world().time();
    startDefault();
    takeTriggers();
    advance(updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

void Animator::advance(float seconds) {
    const AnimatorState* state = find(current_);
    if (!state) return;
    double from = stateTime_;
    double to = from + std::max(0.0f, seconds);
    // Stored before events fire, so a handler that enters another state keeps its clock at zero. A
    // looping clock is not wrapped, so poses run on smoothly across loop ends.
    stateTime_ = state->loop ? to : std::min<double>(to, state->duration);
    if (!fireEvents(*state, from, to)) return;  // an event switched states
    // True only in the frame that crosses the end. With duration 1, going from 0.9 to 1.05 starts
    // the next state at 0; the extra 0.05 is dropped.
    if (!state->loop && to >= state->duration && from < state->duration && !state->next.empty()) {
        Play(state->next);
        return;
    }
    applyPose(*state);
}

// Returns false once a handler has switched states or destroyed this animator; the caller must
// then stop using the state and its members.
bool Animator::fireEvents(const AnimatorState& state, double from, double to) {
    if (state.events.empty()) return true;
    uint64_t entry = entries_;
    Handle<Animator> self(this);
    auto stillHere = [&] { return self && entries_ == entry; };
    double d = state.duration;
    if (!state.loop) {
        if (from >= d) return true;  // already ended: its events have fired
        bool ends = to >= d;
        for (const AnimationEvent& e : state.events) {
            // The window includes its start but not its end, so an event on a frame boundary fires
            // once. The last frame also takes in an event exactly at the duration, which no later
            // frame would reach.
            if (e.time >= from && (e.time < to || (ends && e.time <= d))) fire(e);
            if (!stillHere()) return false;
        }
        return true;
    }
    if (d <= 0) return true;
    double firstLoop = std::floor(from / d);
    double lastLoop = std::min(std::floor(to / d), firstLoop + kMaxLoopsPerFrame);
    for (double k = firstLoop; k <= lastLoop; ++k) {
        // With a duration of 2 and time going from 3.5 to 4.5, loop 1 covers 1.5 to 2.5 and loop 2
        // covers -0.5 to 0.5. Events at or past the duration are skipped, or they would fire in
        // the overrun.
        double start = from - k * d, end = to - k * d;  // the window on this loop's own clock
        for (const AnimationEvent& e : state.events) {
            if (e.time < 0 || e.time >= d) continue;
            if (e.time >= start && e.time < end) fire(e);
            if (!stillHere()) return false;
        }
    }
    return true;
}

void Animator::checkNames() const {
    for (size_t s = 0; s < states.size(); ++s)
        for (size_t e = 0; e < states[s].events.size(); ++e) {
            const std::string& name = states[s].events[e].operation;
            bool found = false;
            for (const Component* c : gameObject().getComponents<Component>())
                if (c->typeInfo().findOperation(name)) found = true;
            if (!found)
                throw FieldRefusal("states/" + std::to_string(s) + "/events/" + std::to_string(e) + "/operation",
                                   "no component on " + gameObject().name() + " has an operation \"" + name + "\"");
        }
}

void Animator::fire(const AnimationEvent& event) {
    std::vector<Value> arguments;
    if (event.argumentKind != EventArgumentKind::None) arguments.push_back(event.argument());
    bool handled = false;
    for (Component* c : gameObject().getComponents<Component>()) {
        if (!c->typeInfo().findOperation(event.operation)) continue;
        handled = true;
        c->callOperation(event.operation, arguments);
    }
    if (!handled)
        Log::warning("Animation event " + event.operation + " of state \"" + current_ + "\": no component on " +
                     gameObject().name() + " has it");
}

void Animator::applyPose(const AnimatorState& state) {
    if (state.pose == PoseKind::None) return;
    Transform& t = transform();
    float seconds = static_cast<float>(stateTime_);
    float wave = std::sin(2 * kPi * state.speed * seconds);
    switch (state.pose) {
        case PoseKind::Bob: {
            Vector3 offset = state.axis.normalized() * (state.amplitude * wave);
            t.setLocalPosition(t.localPosition() - offsetPosition_ + offset);
            offsetPosition_ = offset;
            break;
        }
        case PoseKind::Spin:
        case PoseKind::Sway: {
            float degrees = state.pose == PoseKind::Spin ? std::fmod(360.0f * state.speed * seconds, 360.0f)
                                                         : state.amplitude * wave;
            Quaternion offset = Quaternion::angleAxis(degrees, state.axis);
            t.setLocalRotation(t.localRotation() * offsetRotation_.inverse() * offset);
            offsetRotation_ = offset;
            break;
        }
        case PoseKind::Pulse: {
            float offset = 1 + state.amplitude * wave;
            // An amplitude of 1 can bring the factor to zero, which could not be divided out
            // again, so that frame keeps the last scale.
            if (offset == 0 || offsetScale_ == 0) break;
            // Scales by the ratio of new to old factor: from 1.2 to 0.9 multiplies by 0.75.
            t.setLocalScale(t.localScale() * (offset / offsetScale_));
            offsetScale_ = offset;
            break;
        }
        case PoseKind::None: break;
    }
}

// Operations listed here can be called by name, so an animation event can reach this animator's
// own Play or SetTrigger through fire.
void Animator::reflect(TypeBuilder<Animator>& type) {
    type.field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("defaultState", &Animator::defaultState)
        .field("updateMode", &Animator::updateMode)
        .operation("Play", &Animator::Play)
        .operation("SetTrigger", &Animator::SetTrigger)
        .operation("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace engine
