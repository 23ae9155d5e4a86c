// Plays named states on its object: the state's procedural pose offsets the object's local
// position, rotation or scale. The offset is applied on top of wherever the object is, so
// physics and game code can move an animated object (a racer bobbing as it drives); the
// state's events call operations by name on the object's components as playback passes them.
//
// Play(name) switches to a state from its start; playing the state that is already playing
// leaves it running (racers ask for "Run" on every contact). A name that no state has logs one
// line and changes nothing. SetTrigger(name) follows the first transition for that trigger that
// leaves the current state (or any state); a trigger no transition can take now stays set until
// one can, as an artist's state machine would hold it.
//
// A disabled animator holds the pose where it is and its clock stands still. updateMode
// Normal follows game time; UnscaledTime follows real time and so keeps moving at time scale 0
// (a tutorial's pointing hand while the race is frozen).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator_state.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"normal", "unscaledTime"};
        return n;
    }
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // Played when the animator wakes (or first updates, if it had no states then); empty for
    // the first state.
    std::string defaultState;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Play(std::string stateName);
    void SetTrigger(std::string trigger);
    void ResetTrigger(std::string trigger) { triggers_.erase(trigger); }

    // Empty before anything has played.
    const std::string& currentState() const { return current_; }
    // Back to where it woke: its pose taken off, no trigger held, and (once it has woken) the
    // default state from its start.
    void rewind();
    bool isPlaying(std::string_view stateName) const { return current_ == stateName; }
    // Seconds spent in the current state (not wrapped by loops).
    double stateTime() const { return stateTime_; }

    void awake() override;
    void update() override;
    // Every state's events name an operation of some component on this object.
    void checkNames() const override;

    static void reflect(TypeBuilder<Animator>& type);

private:
    const AnimatorState* find(std::string_view name) const;
    // Takes the current pose's offset back off the transform.
    void removeOffset();
    // Nothing playing yet (states filled in after waking): the default state, else the first.
    void startDefault();
    void enter(const AnimatorState& state);
    bool takeTriggers();
    void advance(float seconds);
    // Fires the events of `state` whose times fall in [from, to) of the state's own clock; stops
    // early when an event switched states. Returns false then.
    bool fireEvents(const AnimatorState& state, double from, double to);
    void fire(const AnimationEvent& event);
    void applyPose(const AnimatorState& state);

    std::string current_;
    double stateTime_ = 0;
    uint64_t entries_ = 0;  // counts state entries, so event handlers that switch are noticed
    bool woken_ = false;
    std::set<std::string, std::less<>> triggers_;
    // The offset the pose has put on the transform.
    Vector3 offsetPosition_;
    Quaternion offsetRotation_;
    float offsetScale_ = 1;
};

}  // namespace engine
