// Synthesises the game's stock sounds: the engine hum, the form change, win, loss, coins, the
// gorilla's roar and footfalls, and the background tunes. Everything is computed with plain
// arithmetic (no libm oscillators, no time or random seed), so the same source gives the same
// samples on every machine; the committed Ogg Vorbis files in assets/audio are checked,
// decoded, against them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::audio {

// How a sound is encoded: its sample rate and libvorbis's quality (-0.1 to 1.0).
struct Encoding {
    int sampleRate;
    float quality;
};

// The cues (engine hum, form change, win, loss, coins, gorilla) are short and stand out of the
// mix: synthesised tones stay clean at this quality, well below libvorbis's 0.3.
inline constexpr Encoding kCueEncoding{22050, 0.2f};
// The background tunes are loops of 20 s and more, so that a race does not hear the same few
// bars over and over; they carry most of the sound's bytes on the page. 16 kHz at libvorbis's
// lowest quality keeps their tones clean (the encoder cuts at about 6.5 kHz, above every partial
// they use) at about 1.6 KB a second, half what the cues' encoding costs.
inline constexpr Encoding kTuneEncoding{16000, -0.1f};

enum class SoundKind { Cue, Tune };

struct GeneratedSound {
    std::string fileName;               // inside assets/audio
    std::vector<std::int16_t> samples;  // mono, at encoding().sampleRate
    SoundKind kind = SoundKind::Cue;
    bool loopable = false;

    Encoding encoding() const { return kind == SoundKind::Tune ? kTuneEncoding : kCueEncoding; }
};

std::vector<GeneratedSound> makeGameSounds();

}  // namespace tools::audio
