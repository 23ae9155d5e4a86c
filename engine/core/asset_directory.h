// Where designer data lives. Asset paths in scene files are relative to it.
//
// The game looks, in this order, at: the folder given on its command line (--assets DIR), the
// folder in BRANNOCK_ASSETS, an assets folder installed beside the executable
// (<exe dir>/assets, or <exe dir>/../share/brannock/assets as `cmake --install` lays it out),
// and the source tree's assets/ folder the build was made from. A folder counts as an assets
// folder when it holds build_index.json. Without a search (tests, tools), BRANNOCK_ASSETS or the
// source tree's folder is used.
#pragma once

#include <string>
#include <vector>

namespace engine {

const std::string& assetDirectory();
void setAssetDirectory(std::string path);
// Absolute path of an asset given relative to the asset directory (absolute paths pass through).
std::string assetPath(const std::string& relative);
// Reads a whole file; throws DataError naming the file when it cannot (a folder, a pipe).
std::string readAssetText(const std::string& relative);
// Whether a path a designer file names would reach outside the assets folder: an absolute path,
// or one that climbs out through "..". Such a path is refused before anything is read.
bool leavesAssetFolder(const std::string& path);
// The refusal for such a path: "the path "/etc/passwd" leaves the assets folder".
std::string leavingAssetFolder(const std::string& path);

struct AssetSearch {
    std::string found;                  // empty when no folder qualified
    std::vector<std::string> searched;  // every folder looked at, in order
    // "no assets folder found; looked in: A, B" (or "... DIR given with --assets") when none.
    std::string failure() const;
};
// Finds the assets folder: `given` (--assets; may be empty) and BRANNOCK_ASSETS are taken as
// they are, without falling back, since the user chose them; otherwise the folders beside
// `executable` and then the source tree.
AssetSearch findAssetDirectory(const std::string& given, const std::string& executable);

}  // namespace engine
