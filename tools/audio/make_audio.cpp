// brannock-make-audio [output folder]
// Writes the game's synthesised sounds as mono Ogg Vorbis files, by default into the
// repository's assets/audio. Run it after changing game_sounds.cpp and commit the files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/audio/game_sounds.h"
#include "tools/audio/vorbis_encoder.h"

// Returns 2 for a wrong argument count and 1 when the folder or a file fails. It stops at the
// first failure, leaving the files written before it in place.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output folder]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : std::string(BRANNOCK_ASSETS_DIR) + "/audio";
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    for (const auto& sound : tools::audio::makeGameSounds()) {
        // Rate and quality follow the sound's kind, so the encoder gets the rate the samples were
        // made at.
        const tools::audio::Encoding encoding = sound.encoding();
        const auto bytes = tools::audio::encodeVorbis(sound.samples, encoding.sampleRate, encoding.quality);
        const auto path = folder / sound.fileName;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
        // Samples are mono, so their count over the rate is seconds: 26460 at 22050 Hz prints
        // 1.20.
        std::printf("%s  %.2f s  %zu bytes\n", path.string().c_str(),
                    static_cast<double>(sound.samples.size()) / encoding.sampleRate, bytes.size());
    }
    return 0;
}
