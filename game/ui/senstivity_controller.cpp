/*
 * Loads the saved sensitivity into the slider, copies each slider change into the record in memory
 * and writes the file only on switch-off.
 */
#include "game/ui/senstivity_controller.h"

#include "game/ui/save_record.h"

namespace game {

void SenstivityController::reflect(engine::TypeBuilder<SenstivityController>& type) {
    type.field("Value", &SenstivityController::Value)
        .field("slr", &SenstivityController::slr)
        .field("isTutorialDone", &SenstivityController::isTutorialDone)
        .operation("onValueChanged", &SenstivityController::onValueChanged)
        .operation("Nudge", &SenstivityController::Nudge)
        .operation("HideFireTutorial", &SenstivityController::HideFireTutorial);
}
void SenstivityController::onEnable() {
    if (PlayerDataSerializeable* record = currentRecord()) {
        shown_ = record->SensivityValue;
        Value = record->SensivityValue;
        // Only Value is raised, not shown_ or the record: a saved 0.1 shows as 0.3 and, left
        // untouched, stays 0.1 without a save.
        if (Value < kLowestShown) Value = kLowestShown;
    }
    // Showing the value is not the player's change, so the record is left as it is.
    if (engine::Slider* slider = slr.get()) slider->setValueWithoutNotify(Value);
}

void SenstivityController::onDisable() {
    PlayerDataSerializeable* record = currentRecord();
    // A drag that ends on the starting value needs no write.
    if (record && record->SensivityValue != shown_) saveCurrentRecord();
}

void SenstivityController::onValueChanged(float value) {
    engine::Slider* slider = slr.get();
    // The slider's own value wins over the argument, which counts only without a slider.
    float current = slider ? slider->value() : value;
    if (PlayerDataSerializeable* record = currentRecord()) record->SensivityValue = current;
}

void SenstivityController::Nudge(float step) {
    if (engine::Slider* slider = slr.get()) slider->setValue(slider->value() + step);
}

}  // namespace game
