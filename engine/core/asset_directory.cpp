/*
 * Holds the process's one assets folder, resolves asset paths against it and searches for it on
 * disk. The search only reports what it found; the folder in use changes through setAssetDirectory
 * alone. The test for paths that climb out works on the text of the path and is a step separate
 * from joining and reading.
 */
#include "engine/core/asset_directory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/field_codec.h"
#include "engine/core/regular_file.h"

#ifndef BRANNOCK_ASSETS_DIR
#define BRANNOCK_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string environmentFolder() {
    const char* env = std::getenv("BRANNOCK_ASSETS");
    return env && *env ? env : "";
}

// The environment is read once, on the first call; later changes to the variable have no effect
// here. The reference is to the stored string itself, which is how setAssetDirectory replaces it.
std::string& directory() {
    static std::string path = [] {
        std::string env = environmentFolder();
        return env.empty() ? std::string(BRANNOCK_ASSETS_DIR) : env;
    }();
    return path;
}

bool holdsAssets(const fs::path& folder) {
    std::error_code error;
    // With the error code passed in, a folder that can't be examined counts as not holding assets
    // instead of throwing.
    return fs::is_regular_file(folder / "build_index.json", error);
}
}  // namespace

const std::string& assetDirectory() { return directory(); }
void setAssetDirectory(std::string path) { directory() = std::move(path); }

std::string assetPath(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return directory() + "/" + relative;
}

std::string readAssetText(const std::string& relative) {
    RegularFileRead read = readRegularFile(assetPath(relative));
    if (!read.ok()) throw DataError(relative, read.error);
    return std::move(read.bytes);
}

bool leavesAssetFolder(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return !path.empty();
    int depth = 0;
    for (const auto& part : fs::path(path)) {
        if (part == "..")
            --depth;
        else if (part != "." && !part.empty())
            ++depth;
        // Tested after each part, not at the end: "../a/b" ends at depth 1 but has already left at
        // -1. "a/../b" goes 1, 0, 1 and stays inside.
        if (depth < 0) return true;
    }
    return false;
}

std::string leavingAssetFolder(const std::string& path) { return "the path \"" + path + "\" leaves the assets folder"; }

std::string AssetSearch::failure() const {
    std::string text = "no assets folder (one holding build_index.json) found; looked in:";
    for (size_t i = 0; i < searched.size(); ++i) text += (i ? ", " : " ") + searched[i];
    return text;
}

AssetSearch findAssetDirectory(const std::string& given, const std::string& executable) {
    AssetSearch search;
    auto consider = [&](const fs::path& folder) {
        // Noted before the test, so that failure() can also list the folders that did not qualify.
        search.searched.push_back(folder.lexically_normal().string());
        if (holdsAssets(folder)) search.found = search.searched.back();
        return !search.found.empty();
    };
    if (!given.empty()) {
        consider(given);
        return search;
    }
    if (std::string env = environmentFolder(); !env.empty()) {
        consider(env);
        return search;
    }
    if (!executable.empty()) {
        std::error_code error;
        // Links are resolved first, so a program started through a link looks beside the real
        // executable. If that fails, the path is used as given.
        fs::path exe = fs::weakly_canonical(executable, error);
        if (error) exe = executable;
        const fs::path beside = exe.parent_path();
        if (consider(beside / "assets") || consider(beside / ".." / "share" / "brannock" / "assets")) return search;
    }
    consider(BRANNOCK_ASSETS_DIR);
    return search;
}

}  // namespace engine
