/*
 * Reads and checks the list of scene files, then serves scenes by their position in it. fromFile
 * refuses a bad list as a whole before a BuildIndex exists; populate and sceneName both go through
 * scenePath, which throws std::out_of_range for an index outside the list.
 */
#include "engine/scene/build_index.h"

#include "engine/core/asset_directory.h"
#include "engine/core/field_codec.h"
#include "engine/scene/scene_loader.h"

namespace engine {

BuildIndex BuildIndex::fromFile(const std::string& relativePath) {
    Json document = parseDesignerJson(readAssetText(relativePath), relativePath);
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array())
        throw DataError(relativePath, "a build index is {\"scenes\": [\"scenes/name.json\", ...]}");
    const Json& list = document["scenes"];
    if (list.empty()) throw DataError(relativePath + ":/scenes", "the build index lists no scene");
    std::vector<std::string> scenes;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        // The type test must come first, as get would throw its own JSON error on a non-string.
        // Positions in messages count from 0, so the second entry is reported as /scenes/1.
        if (!entry.is_string() || entry.get<std::string>().empty())
            throw DataError(relativePath + ":/scenes/" + std::to_string(i), "expected a scene file name");
        if (leavesAssetFolder(entry.get<std::string>()))
            throw DataError(relativePath + ":/scenes/" + std::to_string(i),
                            leavingAssetFolder(entry.get<std::string>()));
        scenes.push_back(entry.get<std::string>());
    }
    return BuildIndex(std::move(scenes));
}

std::string BuildIndex::sceneName(int buildIndex) const {
    std::string path = scenePath(buildIndex);
    // The folder is cut before the extension, so a dot in a folder name does no harm:
    // "scenes/race.json" becomes "race.json", then "race". Only the last dot counts, so
    // "race.v2.json" gives "race.v2".
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

void BuildIndex::populate(World& world, int buildIndex) {
    // The scene file is read afresh every time; templates stay cached.
    SceneLoader(world).loadFile(scenePath(buildIndex));
}

}  // namespace engine
