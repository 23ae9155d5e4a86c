/*
 * Stores the vibration choice as 1 or 0 under one preference key; a key not yet written reads as
 * on.
 */
#include "game/race/vibration_setting.h"

#include "engine/platform/preference_store.h"

namespace game {
namespace {
constexpr const char* kKey = "vibration";
}

bool vibrationOn() { return engine::PreferenceStore::shared().getInt(kKey, 1) != 0; }

void setVibrationOn(bool on) {
    engine::PreferenceStore& store = engine::PreferenceStore::shared();
    store.setInt(kKey, on ? 1 : 0);
    store.write();
}

}  // namespace game
