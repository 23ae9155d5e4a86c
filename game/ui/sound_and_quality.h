// Applying the saved sound and graphics-quality settings: the master volume, the quality
// level (3 for high quality, 0 for low) and the return to normal speed. The hub applies them at
// the start of every race; the settings pop-up after a quality change.
#pragma once

namespace game {

constexpr int kHighQualityLevel = 3;
constexpr int kLowQualityLevel = 0;

// Sound on or off, then the saved quality, then normal speed.
void applySoundAndQuality(bool isOn);
// Low quality again when that is the saved choice, and normal speed.
void applyQualityChange();

}  // namespace game
