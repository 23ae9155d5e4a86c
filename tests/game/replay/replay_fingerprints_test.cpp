#include "game/replay/replay_fingerprints.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {
namespace fs = std::filesystem;

// The designer data's fingerprint as its definition has it: for each file, in path order, its
// path from the folder, a NUL, then every byte of it.
std::uint64_t expectedFingerprint(const std::map<std::string, std::string>& files) {
    std::uint64_t hash = game::fnv1a(nullptr, 0);
    for (const auto& [name, content] : files) {
        hash = game::fnv1a(name.data(), name.size() + 1, hash);
        hash = game::fnv1a(content.data(), content.size(), hash);
    }
    return hash;
}

std::string folderWith(const std::string& name, const std::map<std::string, std::string>& files) {
    fs::path folder = fs::temp_directory_path() / ("fingerprint-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    for (const auto& [path, content] : files) {
        fs::create_directories((folder / path).parent_path());
        std::ofstream(folder / path, std::ios::binary) << content;
    }
    return folder.string();
}

// Files of every size around the reader's 64 KiB blocks, an empty one and one in a subfolder:
// every byte counts once, whatever block it falls in.
TEST(DesignerDataFingerprint, HashesEveryByteOfEveryFileInPathOrder) {
    std::string large(200'000, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 251);
    const std::map<std::string, std::string> files = {
        {"a.json", "{\"speed\": 3}"},
        {"empty.txt", ""},
        {"levels/block.bin", large.substr(0, 65'536)},
        {"levels/long.bin", large},
        {"levels/one-past.bin", large.substr(0, 65'537)},
    };
    const std::string folder = folderWith("every-byte", files);
    EXPECT_EQ(game::designerDataFingerprint(folder), expectedFingerprint(files));

    // The last byte of the long file, past its third block, changes the fingerprint.
    auto changed = files;
    changed["levels/long.bin"].back() ^= 1;
    const std::string other = folderWith("last-byte", changed);
    EXPECT_EQ(game::designerDataFingerprint(other), expectedFingerprint(changed));
    EXPECT_NE(game::designerDataFingerprint(other), game::designerDataFingerprint(folder));
    fs::remove_all(folder);
    fs::remove_all(other);
}

}  // namespace
