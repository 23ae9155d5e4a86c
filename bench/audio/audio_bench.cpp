// Decoding each sound in assets/audio from its bytes in memory to the clip's float samples, and
// all of them one after another, as the game does when sound becomes audible. BRANNOCK_ASSETS
// points it at another assets folder, to compare two sets of sounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/ogg_reader.h"

namespace {

struct SoundFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

const std::vector<SoundFile>& shippedSounds() {
    static const std::vector<SoundFile> sounds = [] {
        const char* assets = std::getenv("BRANNOCK_ASSETS");
        const std::string folder = std::string(assets ? assets : BRANNOCK_ASSETS_DIR) + "/audio";
        std::vector<SoundFile> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".ogg") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            found.push_back({entry.path().filename().string(),
                             {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        if (found.empty()) throw std::runtime_error("no sounds in " + folder);
        return found;
    }();
    return sounds;
}

void decode(benchmark::State& state, const SoundFile& sound) {
    double seconds = 0;
    for (auto _ : state) {
        auto result = engine::decodeOgg(sound.bytes, sound.name);
        if (!result.ok()) state.SkipWithError(result.error.c_str());
        seconds = result.clip->durationSeconds();
        benchmark::DoNotOptimize(result);
    }
    state.counters["sound_seconds"] = seconds;
}

void BM_DecodeEverySound(benchmark::State& state) {
    for (auto _ : state)
        for (const SoundFile& sound : shippedSounds())
            benchmark::DoNotOptimize(engine::decodeOgg(sound.bytes, sound.name));
}
BENCHMARK(BM_DecodeEverySound)->Unit(benchmark::kMillisecond);

const bool kRegistered = [] {
    for (const SoundFile& sound : shippedSounds())
        benchmark::RegisterBenchmark(("BM_Decode/" + sound.name).c_str(), [&sound](benchmark::State& state) {
            decode(state, sound);
        })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
