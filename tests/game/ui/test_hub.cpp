/*
 * Registers TestHub with the engine's reflection, so that its fields can be wired and its
 * operations called by name; refreshDataAfter() relies on this when it invokes "RefreshData" by
 * string.
 */
#include "tests/game/ui/test_hub.h"

#include <algorithm>

namespace game::test {

// Compares whole entries, so a recorded argument must be included, as in "showSubMenu 3".
size_t TestHub::count(const std::string& call) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

void TestHub::reflect(engine::TypeBuilder<TestHub>& type) {
    type.field("gameEffectAudioSource", &TestHub::gameEffectAudioSource)
        .field("LooseSounds", &TestHub::LooseSounds)
        .field("goldValueSlider", &TestHub::goldValueSlider)
        .field("totalStars", &TestHub::totalStars)
        .field("TutorialPanel", &TestHub::TutorialPanel)
        .operation("RefreshData", &TestHub::RefreshData)
        .operation("ReplayGame", &TestHub::ReplayGame)
        .operation("showSubMenu", &TestHub::showSubMenu)
        .operation("CloseSubMenu", &TestHub::CloseSubMenu);
}
[[maybe_unused]] static const auto& kTestHubType = engine::TypeRegistry::instance().add<TestHub>("TestHub");

}  // namespace game::test
