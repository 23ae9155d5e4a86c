#include "game/ui/blinkers.h"

#include "engine/core/world.h"
#include "game/shared/shown.h"

namespace game {

void BlinkText::reflect(engine::TypeBuilder<BlinkText>& type) { type.field("flashingText", &BlinkText::flashingText); }
// The routine stops by itself when the object is switched off.
void BlinkText::onEnable() { startRoutine(blink()); }

engine::Routine BlinkText::blink() {
    for (;;) {
        if (engine::Label* label = flashingText.get()) label->setEnabled(true);
        co_await engine::WaitForSeconds{0.3f};
        if (engine::Label* label = flashingText.get()) label->setEnabled(false);
        co_await engine::WaitForSeconds{0.3f};
    }
}

void BlinkObject::reflect(engine::TypeBuilder<BlinkObject>& type) {
    type.field("Object", &BlinkObject::Object).field("maxCount", &BlinkObject::maxCount);
}
void BlinkObject::onEnable() {
    // A re-activation starts a fresh count; the old flash stopped with the switch-off.
    stopAllRoutines();
    blinks_ = 0;
    // Nothing to flash: hide now instead of starting a routine that would end at once (the
    // runtime's startRoutine reads a freed record when a routine ends before its first wait).
    if (blinks_ >= maxCount) {
        show(Object, false);
        return;
    }
    startRoutine(blink());
}

engine::Routine BlinkObject::blink() {
    for (;;) {
        if (blinks_ >= maxCount) {
            show(Object, false);
            co_return;
        }
        show(Object, true);
        co_await engine::WaitForSeconds{0.1f};
        show(Object, false);
        co_await engine::WaitForSeconds{0.1f};
        ++blinks_;
    }
}

}  // namespace game
