/*
 * Pushes the chosen sound, quality level and time scale into the engine. Both entry points read
 * the saved record afresh, so it must hold the new choice before either is called;
 * applySoundAndQuality finishes through applyQualityChange, which sets the low level and speed
 * again.
 */
#include "game/ui/sound_and_quality.h"

#include "engine/audio/source/audio_engine.h"
#include "engine/core/world.h"
#include "engine/render/quality_settings.h"
#include "game/ui/save_record.h"

namespace game {
namespace {
void resumeNormalSpeed() {
    if (engine::World::exists()) engine::World::current().time().setTimeScale(1);
}
// With no record this gives false, so low quality applies.
bool highQualityChosen() {
    PlayerDataSerializeable* record = currentRecord();
    return record && record->isHighQuality;
}
}  // namespace

void applySoundAndQuality(bool isOn) {
    engine::AudioEngine::instance().setMasterVolume(isOn ? 1.0f : 0.0f);
    if (highQualityChosen()) {
        resumeNormalSpeed();
        engine::QualitySettings::setQualityLevel(kHighQualityLevel);
    } else {
        engine::QualitySettings::setQualityLevel(kLowQualityLevel);
        resumeNormalSpeed();
    }
    applyQualityChange();
}

void applyQualityChange() {
    if (!highQualityChosen()) engine::QualitySettings::setQualityLevel(kLowQualityLevel);
    resumeNormalSpeed();
}

}  // namespace game
