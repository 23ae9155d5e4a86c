#include "engine/core/routine.h"

#include "engine/core/world.h"

namespace engine {
namespace {
Routine::Handle innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
void setWait(Routine::Handle h, RoutineWait::Kind kind, double until, std::function<bool()> condition = {}) {
    auto& wait = h.promise().wait;
    wait.kind = kind;
    wait.until = until;
    wait.condition = std::move(condition);
    wait.frame = World::current().time().frameCount();
}
}  // namespace

bool Routine::Awaiter::await_suspend(Handle parent) {
    parent.promise().child = child;
    setWait(child, RoutineWait::Kind::NextFrame, 0);
    child.resume();  // runs now, until its first wait
    if (child.promise().finished) {
        parent.promise().child = {};
        if (auto error = child.promise().error) {
            child.destroy();
            child = {};
            std::rethrow_exception(error);
        }
        return false;  // finished at once: the parent goes straight on
    }
    return true;
}

void Routine::Awaiter::await_resume() {
    if (child) {
        child.destroy();
        child = {};
    }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    setWait(h, RoutineWait::Kind::GameTime, World::current().time().gameTime() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    setWait(h, RoutineWait::Kind::RealTime, World::current().time().realTime() + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { setWait(h, RoutineWait::Kind::NextFrame, 0); }
void WaitUntil::await_suspend(Routine::Handle h) const { setWait(h, RoutineWait::Kind::Until, 0, condition); }

bool routineReady(Routine::Handle top, double gameTime, double realTime, uint64_t frame) {
    const RoutineWait& wait = innermost(top).promise().wait;
    if (frame <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::GameTime: return gameTime + 1e-9 >= wait.until;
        case RoutineWait::Kind::RealTime: return realTime + 1e-9 >= wait.until;
        case RoutineWait::Kind::Until: return !wait.condition || wait.condition();
    }
    return true;
}

bool resumeRoutineChain(Routine::Handle top) {
    Routine::Handle h = innermost(top);
    h.resume();
    // A nested routine that finished hands control straight back to the one awaiting it.
    while (h.promise().finished) {
        if (h == top) {
            if (auto error = h.promise().error) std::rethrow_exception(error);
            return true;
        }
        Routine::Handle parent = top;
        while (parent.promise().child != h) parent = parent.promise().child;
        std::exception_ptr error = h.promise().error;
        // The parent's await_resume destroys the child frame.
        if (error) {
            parent.promise().child = {};
            h.destroy();
            std::rethrow_exception(error);
        }
        parent.promise().child = {};
        h = parent;
        h.resume();
    }
    return false;
}

void destroyRoutineChain(Routine::Handle top) {
    // Destroying a frame destroys the awaiter that owns its child, so the chain goes with it.
    // Children are destroyed innermost first to be safe with frames that hold locals.
    if (!top) return;
    if (top.promise().child) {
        Routine::Handle child = top.promise().child;
        top.promise().child = {};
        destroyRoutineChain(child);
    }
    top.destroy();
}

}  // namespace engine
