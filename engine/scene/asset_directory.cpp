/*
 * Resolves asset names against one process-wide directory and reads whole files from it. Changing
 * the directory affects later lookups only.
 */
#include "engine/scene/asset_directory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/field_codec.h"

#ifndef BRANNOCK_ASSETS_DIR
#define BRANNOCK_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {
std::string& directory() {
    // The environment is read once, on first use; an empty variable counts as unset and falls back
    // to the built-in directory.
    static std::string path = [] {
        const char* env = std::getenv("BRANNOCK_ASSETS");
        return std::string(env && *env ? env : BRANNOCK_ASSETS_DIR);
    }();
    return path;
}
}  // namespace

const std::string& assetDirectory() { return directory(); }
void setAssetDirectory(std::string path) { directory() = std::move(path); }

std::string assetPath(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return directory() + "/" + relative;
}

std::string readAssetText(const std::string& relative) {
    // Binary mode keeps the bytes as they are on disk, without line-ending conversion. An empty
    // file gives an empty string.
    std::ifstream in(assetPath(relative), std::ios::binary);
    if (!in) throw DataError(relative, "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
