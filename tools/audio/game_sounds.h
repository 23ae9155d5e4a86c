// Synthesises the game's stock sounds: the engine hum, the form change, win, loss, coins, the
// gorilla's roar and footfalls, and the background tunes. Everything is computed with plain arithmetic (no libm oscillators, no
// time or random seed), so the same source gives the same samples on every machine; the
// committed Ogg Vorbis files in assets/audio are checked, decoded, against them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::audio {

inline constexpr int kSoundSampleRate = 22050;
// libvorbis's quality for the shipped files: synthesised tones stay clean well below 0.3.
inline constexpr float kSoundQuality = 0.2f;

struct GeneratedSound {
    std::string fileName;               // inside assets/audio
    std::vector<std::int16_t> samples;  // mono
    bool loopable = false;
};

std::vector<GeneratedSound> makeGameSounds();

}  // namespace tools::audio
