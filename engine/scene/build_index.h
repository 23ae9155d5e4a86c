// The ordered list of scene files (assets/build_index.json: {"scenes": ["scenes/race.json"]}).
// Loading a build index reads its file afresh, so a reload rebuilds the scene as designed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/frame_system.h"

namespace engine {

class BuildIndex : public SceneSource {
public:
    // Reads the list; throws DataError for a missing or malformed file.
    static BuildIndex fromFile(const std::string& relativePath = "build_index.json");
    explicit BuildIndex(std::vector<std::string> scenePaths) : scenes_(std::move(scenePaths)) {}

    int sceneCount() const override { return static_cast<int>(scenes_.size()); }
    std::string sceneName(int buildIndex) const override;
    void populate(World& world, int buildIndex) override;
    const std::string& scenePath(int buildIndex) const { return scenes_.at(static_cast<size_t>(buildIndex)); }

private:
    std::vector<std::string> scenes_;
};

}  // namespace engine
