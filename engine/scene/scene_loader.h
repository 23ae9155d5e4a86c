// Builds scene objects from designer files (JSON).
//
//   {"objects": [
//     {"id": "hub", "name": "Hub", "tag": "Untagged", "layer": 0, "active": true,
//      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "GameManager", "id": "hubManager", "enabled": true,
//                      "fields": {"speed": 3, "camera": {"ref": "mainCamera"}}}],
//      "children": [ ... ]},
//     {"template": "templates/racer.json", "id": "car", "position": [0, 1, 0],
//      "overrides": {"body": {"active": false, "fields": {"Rigidbody": {"mass": 2}}}}}
//   ]}
//
// Ids name objects and components for references ({"ref": "hub"}). Inside a template instance
// the template's own ids are reached as "<instance id>/<template id>" from outside and by their
// plain id from inside. Bad data stops the load with one DataError naming the file and the path
// inside it; nothing of a refused load stays in the world.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/designer_json.h"
#include "engine/core/field_codec.h"
#include "engine/core/game_object.h"

namespace engine {

class World;

// The one message for a refused load: "<file>: <path>: <what>" (with the line where known).
std::string describeDataError(const DataError& error);

class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}

    // Adds the objects of a scene file (relative to the asset directory) to the active scene,
    // inside a construction batch; returns the top-level objects. The file is read every time;
    // a text unchanged since the last load of that path is not parsed again.
    std::vector<GameObject*> loadFile(const std::string& relativePath);
    // The same from JSON text; `label` names it in errors.
    std::vector<GameObject*> loadText(const std::string& text, const std::string& label);

    // Builds one instance of a template file under `parent` (null: top level).
    GameObject& instantiateTemplate(const std::string& relativePath, GameObject* parent = nullptr);

    // Builds a template in a scratch world, switched off, and throws it away: the same DataError
    // an instance would throw, before any instance is needed. A template that passed is not
    // built again until the designer file cache is cleared.
    static void checkTemplate(const std::string& relativePath);

private:
    static void buildInScratchWorld(const std::string& relativePath);
    std::vector<GameObject*> loadDocument(const Json& document, const std::string& label);

    World& world_;
};

// The parsed content of a template or scene file, read once per path.
const Json& cachedDesignerFile(const std::string& relativePath);
void clearDesignerFileCache();
// Counts the clearings, so that what is worked out from cached files can be kept as long as they.
std::uint64_t designerFileCacheGeneration();

}  // namespace engine
