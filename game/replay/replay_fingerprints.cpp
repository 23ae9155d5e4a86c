#include "game/replay/replay_fingerprints.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace game {

std::uint64_t designerDataFingerprint(const std::string& assetsFolder) {
    static std::map<std::string, std::uint64_t> known;
    if (auto it = known.find(assetsFolder); it != known.end()) return it->second;
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(assetsFolder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::uint64_t hash = fnv1a(nullptr, 0);
    // Read in blocks: a character at a time through the stream buffer takes many times longer,
    // and the browser page works this out while its first frame waits.
    std::vector<char> block(64 * 1024);
    for (const fs::path& file : files) {
        const std::string name = file.lexically_relative(assetsFolder).generic_string();
        hash = fnv1a(name.data(), name.size() + 1, hash);
        std::ifstream in(file, std::ios::binary);
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
            hash = fnv1a(block.data(), static_cast<std::size_t>(in.gcount()), hash);
    }
    known[assetsFolder] = hash;
    return hash;
}

std::uint64_t floatResultsFingerprint() {
    // volatile: the inputs are not known to the compiler, so the library computes them at run time.
    volatile float inputs[] = {0.7f, 1.3f, -2.9f, 123.456f};
    std::uint64_t hash = fnv1a(nullptr, 0);
    auto mix = [&hash](float value) { hash = fnv1a(&value, sizeof value, hash); };
    for (float x : inputs) {
        mix(std::sin(x));
        mix(std::cos(x));
        mix(std::atan2(x, 0.37f));
        mix(std::exp(x * 0.1f));
        mix(std::pow(std::fabs(x), 1.7f));
        mix(std::sqrt(std::fabs(x)));
        mix(std::fma(x, 1.0000001f, -x));
        double wide = x;
        mix(static_cast<float>(std::sin(wide) * std::exp(wide * 0.01)));
    }
    return hash;
}

const char* buildName() {
#ifdef __EMSCRIPTEN__
    return "browser";
#else
    return "desktop";
#endif
}

}  // namespace game
