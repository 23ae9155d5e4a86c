/*
 * Loads templates as shared, path-keyed Prefab handles and copies live objects by way of JSON. A
 * Prefab holds just a path and a name; instantiate has SceneLoader build from the path.
 * cloneObject numbers the hierarchy, describes it as a scene document using those ids, and loads
 * that text into the same world.
 */
#include "engine/scene/prefab.h"

#include <map>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace engine {

std::shared_ptr<Prefab> Prefab::loadAsset(const std::string& relativePath) {
    // Built once when the file naming it loads, so a bad template is refused at start rather than
    // when a race first needs one.
    SceneLoader::checkTemplate(relativePath);
    // The check above runs on each call, also when the path is already cached here.
    static std::map<std::string, std::shared_ptr<Prefab>> cache;
    if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
    const Json& file = cachedDesignerFile(relativePath);
    auto prefab = std::make_shared<Prefab>();
    prefab->path_ = relativePath;
    // The root was checked, unless the template is being checked now (its fields name itself).
    auto root = file.find("root");
    // Each test guards the one after it, so a root of the wrong shape falls back to the path as
    // the name.
    const bool named = root != file.end() && root->is_object() && root->contains("name") && (*root)["name"].is_string();
    prefab->name_ = named ? (*root)["name"].get<std::string>() : relativePath;
    cache[relativePath] = prefab;
    return prefab;
}

GameObject& Prefab::instantiate(World& world, GameObject* parent) const {
    return SceneLoader(world).instantiateTemplate(path_, parent);
}

namespace {
// Writes a hierarchy as a template document whose ids are the objects' positions in a walk.
Json describe(GameObject& o, std::map<const Object*, std::string>& ids, WriteContext& context) {
    Json node = Json::object();
    // at throws for an object without an id, so number must have walked the same hierarchy first.
    node["id"] = ids.at(&o);
    node["name"] = o.name();
    node["tag"] = o.tag();
    node["layer"] = o.layer();
    node["active"] = o.activeSelf();
    Transform& t = o.transform();
    node["position"] = Json::array({t.localPosition().x, t.localPosition().y, t.localPosition().z});
    Quaternion q = t.localRotation();
    node["rotation"] = Json::array({q.x, q.y, q.z, q.w});
    node["scale"] = Json::array({t.localScale().x, t.localScale().y, t.localScale().z});
    Json components = Json::array();
    for (auto& c : o.components()) {
        Json entry = {{"type", c->typeName()}, {"id", ids.at(c.get())}, {"enabled", c->enabled()}};
        Json fields = Json::object();
        const void* self = c->typeInfo().self(c.get());
        // Only fields registered with the type are written, so other members of a component do not
        // reach the copy.
        for (const FieldInfo& f : c->typeInfo().fields) fields[f.name] = f.write(self, context);
        entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : t.children()) children.push_back(describe(child->gameObject(), ids, context));
    node["children"] = std::move(children);
    return node;
}

// Parents come before their components, and those before the children. The map's size is the
// counter: an object with two components and one child yields o0, c1, c2, o3. The walk must finish
// before describe starts, because a field may refer to an object further down.
void number(GameObject& o, std::map<const Object*, std::string>& ids) {
    ids[&o] = "o" + std::to_string(ids.size());
    for (auto& c : o.components()) ids[c.get()] = "c" + std::to_string(ids.size());
    for (Transform* child : o.transform().children()) number(child->gameObject(), ids);
}
}  // namespace

GameObject& cloneObject(GameObject& original, GameObject* parent) {
    std::map<const Object*, std::string> ids;
    number(original, ids);
    WriteContext context;
    // Decides where a copied reference points. A target inside the hierarchy is written by its
    // document id, so the copy refers to its own part; a target outside is written by live index
    // and generation, so it still names the existing object.
    context.reference = [&ids](const Object& target) -> Json {
        if (auto it = ids.find(&target); it != ids.end()) return Json{{"ref", it->second}};
        ObjectId id = target.objectId();
        return Json{{"ref", Json{{"live", id.index}, {"generation", id.generation}}}};
    };
    Json document = {{"objects", Json::array({describe(original, ids, context)})}};
    World& world = original.world();
    std::vector<GameObject*> made = SceneLoader(world).loadText(document.dump(), "copy of " + original.name());
    // The document has a single top-level object, the described original, with its descendants
    // nested inside.
    GameObject& copy = *made.front();
    // The document stores local poses and no outer parent, so without a parent argument the
    // original's parent is not carried over.
    if (parent) copy.transform().setParent(&parent->transform(), false);
    return copy;
}

}  // namespace engine
