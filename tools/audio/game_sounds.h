// Synthesises the game's stock sounds: the engine hum, the form change, win, loss, coins and
// the background tunes. Everything is computed with plain arithmetic (no libm oscillators, no
// time or random seed), so the same source gives the same bytes on every machine; the
// committed files in assets/audio are checked against this output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::audio {

inline constexpr int kSoundSampleRate = 22050;

struct GeneratedSound {
    std::string fileName;               // inside assets/audio
    std::vector<std::int16_t> samples;  // mono
    bool loopable = false;
};

std::vector<GeneratedSound> makeGameSounds();

}  // namespace tools::audio
