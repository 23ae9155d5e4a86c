/*
 * Wraps a menu routine in another that runs it to its end, then waits one frame before finishing.
 */
#include "game/ui/routine_start.h"

namespace game {
namespace {
engine::Routine endingOnALaterFrame(engine::Routine inner) {
    co_await std::move(inner);
    co_await engine::NextFrame{};
}
}  // namespace

engine::RoutineId startMenuRoutine(engine::Component& owner, engine::Routine routine) {
    return owner.startRoutine(endingOnALaterFrame(std::move(routine)));
}

}  // namespace game
