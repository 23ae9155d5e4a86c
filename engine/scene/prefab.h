// A reference to a template file held in a designer field ({"asset": "templates/bullet.json"}).
// Instantiating it builds a fresh copy of the template's hierarchy.
#pragma once

#include <memory>
#include <string>

namespace engine {

class GameObject;
class World;

class Prefab {
public:
    static std::shared_ptr<Prefab> loadAsset(const std::string& relativePath);
    const std::string& assetPath() const { return path_; }
    const std::string& name() const { return name_; }

    GameObject& instantiate(World& world, GameObject* parent = nullptr) const;

private:
    std::string path_;
    std::string name_;
};

// A copy of a live object's hierarchy with its designer fields: references that point inside
// the copied hierarchy point at the copies, references outside keep their targets.
GameObject& cloneObject(GameObject& original, GameObject* parent = nullptr);

}  // namespace engine
