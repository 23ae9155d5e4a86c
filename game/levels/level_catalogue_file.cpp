/*
 * Reads the list of level files and holds it against the folder it lies in, then offers a separate
 * check on the levels once they are parsed. readLevelCatalogue first gathers the names on disk,
 * then walks the entries in order, and last looks for files that no entry named.
 * checkDifficultyNeverEases needs the layouts, so it can run only after the caller has read every
 * listed file. The first fault found ends the reading.
 */
#include "game/levels/level_catalogue_file.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/asset_directory.h"
#include "engine/scene/scene_loader.h"
#include "game/levels/level_file_reader.h"
#include "game/levels/level_layout.h"

namespace game {
namespace {
constexpr size_t kMaxLevels = 1000;

// Keeps the closing slash, so "levels/a.json" gives "levels/", and a path with no slash gives an
// empty folder; either way folder + name is a valid path.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The .json files of the catalogue's folder, the catalogue itself left out.
std::set<std::string> levelFilesIn(const std::string& folder, const std::string& catalogueName) {
    std::set<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields no names instead of an exception,
    // and the first entry is then refused as having no file.
    for (const auto& entry : std::filesystem::directory_iterator(engine::assetPath(folder), error)) {
        const std::string name = entry.path().filename().string();
        if (name != catalogueName && entry.path().extension() == ".json") names.insert(name);
    }
    return names;
}
}  // namespace

LevelCatalogueFile readLevelCatalogue(const std::string& path) {
    const engine::Json& data = engine::cachedDesignerFile(path);
    LevelFileReader r(path);
    r.object(data, {"laneSpacing", "levels"}, {"levels"});
    LevelCatalogueFile catalogue;
    // Without the key the struct's default spacing stands.
    if (data.contains("laneSpacing")) {
        auto at = r.at("laneSpacing");
        catalogue.laneSpacing = r.number(data["laneSpacing"], 1, 100, "a spacing in world units");
    }
    const std::string folder = folderOf(path);
    const std::string catalogueName = path.substr(folder.size());
    std::set<std::string> onDisk = levelFilesIn(folder, catalogueName);

    // This scope lives to the end of the function, so a file missing from the list is also
    // reported under "levels".
    auto at = r.at("levels");
    const engine::Json& levels = data["levels"];
    r.list(levels, 1, kMaxLevels, "level file names");
    std::set<std::string> listed;
    for (size_t i = 0; i < levels.size(); ++i) {
        auto entry = r.at(i);
        const std::string name = r.text(levels[i]);
        // The empty test must come first, because front() on an empty string is undefined.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name.front() == '.' || !name.ends_with(".json"))
            r.fail("\"" + name + "\" is not a level file name: a name like \"level_21.json\" in " + folder);
        if (!listed.insert(name).second) r.fail("\"" + name + "\" is listed twice");
        // Compared with the names as the folder lists them, so upper and lower case must match
        // even where the file system ignores case.
        if (!onDisk.count(name)) r.fail("no level file \"" + name + "\" in " + folder);
        catalogue.levelFiles.push_back(folder + name);
    }
    for (const std::string& name : onDisk)
        if (!listed.count(name))
            r.fail(folder + name + " is not in the catalogue: add \"" + name +
                   "\" to \"levels\" where it should be raced, or move the file out of " + folder);
    return catalogue;
}

void checkDifficultyNeverEases(const std::vector<const LevelLayout*>& layouts, const std::vector<std::string>& files) {
    // Each level is compared with its neighbour, which is enough to keep the whole run from
    // rising. Equal delays pass: after [1, 3], [1, 2.5] is accepted and [0.5, 3.2] refused, since
    // its maximum rose.
    for (size_t i = 1; i < layouts.size() && i < files.size(); ++i) {
        const LevelLayout& before = *layouts[i - 1];
        const LevelLayout& level = *layouts[i];
        if (level.minDelay > before.minDelay || level.maxDelay > before.maxDelay) {
            // A reader made just for the message, so that it names the later level's file and key.
            LevelFileReader r(files[i]);
            auto at = r.at("difficultyDelay");
            std::ostringstream limit;
            limit << "[" << before.minDelay << ", " << before.maxDelay << "]";
            r.fail("the rivals' delays rise after " + files[i - 1] + ": a later level is never easier (at most " +
                   limit.str() + " seconds)");
        }
    }
}

}  // namespace game
