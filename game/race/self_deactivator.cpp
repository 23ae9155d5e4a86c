/*
 * Switches its object off a set time after each activation, handing it back to the object pool
 * when asked to and a pool exists.
 */
#include "game/race/self_deactivator.h"

#include "engine/core/game_object.h"
#include "engine/scene/object_pool.h"

namespace game {

void SelfDeactivator::reflect(engine::TypeBuilder<SelfDeactivator>& type) {
    type.field("timeToDecative", &SelfDeactivator::timeToDecative)
        .field("isDeactiveByPooling", &SelfDeactivator::isDeactiveByPooling)
        .operation("DeactiveSelf", &SelfDeactivator::DeactiveSelf);
    type.delayedCalls({"DeactiveSelf"});
}

void SelfDeactivator::onEnable() {
    // A call left from an earlier activation must not cut this one short.
    cancelInvoke("DeactiveSelf");
    // With a delay of 5 s, an object reactivated at 3 s goes at 8 s, not 5 s.
    invoke("DeactiveSelf", timeToDecative);
}

void SelfDeactivator::DeactiveSelf() {
    engine::ObjectPool* pool = engine::ObjectPool::instance();
    // Without a pool the object is just switched off.
    if (isDeactiveByPooling && pool)
        pool->giveBack(gameObject());
    else
        gameObject().setActive(false);
}

}  // namespace game
