#include "engine/scene/scene_loader.h"

#include <map>
#include <memory>
#include <set>

#include "engine/core/asset_directory.h"
#include "engine/core/world.h"

namespace engine {
namespace {

const std::set<std::string> kObjectKeys = {"id",       "name",  "tag",        "layer",    "active",   "position",
                                           "rotation", "scale", "components", "children", "template", "overrides"};
const std::set<std::string> kComponentKeys = {"type", "id", "enabled", "fields"};
const std::set<std::string> kOverrideKeys = {"name",     "tag",      "layer", "active",
                                             "position", "rotation", "scale", "fields"};

// One load: ids seen so far, the references waiting for them, the file being read.
class Build {
public:
    Build(World& world, std::string file) : world_(world), file_(std::move(file)) { context_.file = file_; }

    GameObject& object(const Json& node, GameObject* parent, const std::string& scope) {
        if (!node.is_object()) fail("expected an object, found " + describeJsonType(node));
        if (node.contains("template")) return templateInstance(node, parent, scope);
        checkKeys(node, kObjectKeys);
        GameObject& o = world_.createObject(textOr(node, "name", "GameObject"), parent);
        applyHeader(o, node);
        registerId(node, scope, &o);
        if (node.contains("components")) {
            PathScope at(context_, "components");
            const Json& list = node["components"];
            if (!list.is_array()) fail("expected a list of components");
            for (size_t i = 0; i < list.size(); ++i) {
                PathScope item(context_, std::to_string(i));
                component(o, list[i], scope);
            }
        }
        if (node.contains("children")) {
            PathScope at(context_, "children");
            const Json& list = node["children"];
            if (!list.is_array()) fail("expected a list of children");
            for (size_t i = 0; i < list.size(); ++i) {
                PathScope item(context_, std::to_string(i));
                object(list[i], &o, scope);
            }
        }
        return o;
    }

    void finish() {
        // References resolve once every object exists.
        for (size_t i = 0; i < context_.deferred.size(); ++i) context_.deferred[i]();
        context_.deferred.clear();
        for (Component* c : loaded_) c->onFieldsLoaded();
    }

    ReadContext& context() { return context_; }
    [[noreturn]] void fail(const std::string& message) { context_.fail(message); }

private:
    void checkKeys(const Json& node, const std::set<std::string>& allowed) {
        for (auto& [key, value] : node.items())
            if (!allowed.count(key)) {
                PathScope at(context_, key);
                fail("unknown key \"" + key + "\"");
            }
    }

    std::string textOr(const Json& node, const char* key, const char* fallback) {
        if (!node.contains(key)) return fallback;
        PathScope at(context_, key);
        if (!node[key].is_string()) fail("expected text, found " + describeJsonType(node[key]));
        return node[key].get<std::string>();
    }

    template <class T>
    T read(const Json& node, const char* key) {
        PathScope at(context_, key);
        T value{};
        try {
            FieldCodec<T>::read(node[key], value, context_);
        } catch (const DataError& e) {
            fail(e.what());
        }
        return value;
    }

    void applyHeader(GameObject& o, const Json& node) {
        if (node.contains("name")) o.setName(textOr(node, "name", ""));
        if (node.contains("tag")) o.setTag(textOr(node, "tag", "Untagged"));
        if (node.contains("layer")) {
            int layer = read<int>(node, "layer");
            if (layer < 0 || layer > 31) {
                PathScope at(context_, "layer");
                fail("a layer is a number from 0 to 31");
            }
            o.setLayer(layer);
        }
        if (node.contains("active")) o.setActive(read<bool>(node, "active"));
        if (node.contains("position")) o.transform().setLocalPosition(read<Vector3>(node, "position"));
        if (node.contains("rotation")) o.transform().setLocalRotation(read<Quaternion>(node, "rotation"));
        if (node.contains("scale")) o.transform().setLocalScale(read<Vector3>(node, "scale"));
    }

    void registerId(const Json& node, const std::string& scope, Object* target) {
        if (!node.contains("id")) return;
        PathScope at(context_, "id");
        if (!node["id"].is_string()) fail("an id is text");
        std::string id = scope + node["id"].get<std::string>();
        if (!ids_.emplace(id, target).second) fail("the id \"" + id + "\" is used twice");
    }

    void component(GameObject& o, const Json& node, const std::string& scope) {
        if (!node.is_object()) fail("expected a component object");
        checkKeys(node, kComponentKeys);
        std::string typeName = textOr(node, "type", "");
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type || !type->create) {
            PathScope at(context_, "type");
            fail(typeName.empty() ? "a component needs a \"type\"" : "unknown component type \"" + typeName + "\"");
        }
        Component* c = o.addComponent(*type);
        registerId(node, scope, c);
        if (node.contains("enabled")) c->setEnabled(read<bool>(node, "enabled"));
        if (node.contains("fields")) {
            PathScope at(context_, "fields");
            readFields(*c, node["fields"], scope);
        }
        loaded_.push_back(c);
    }

    void readFields(Component& c, const Json& fields, const std::string& scope) {
        if (!fields.is_object()) fail("expected an object of fields");
        const TypeInfo& type = c.typeInfo();
        void* self = type.self(&c);
        auto saved = context_.lookup;
        context_.lookup = scopedLookup(scope);
        for (auto& [name, value] : fields.items()) {
            PathScope at(context_, name);
            const FieldInfo* field = type.findField(name);
            if (!field) fail("unknown field \"" + name + "\" of " + type.name);
            try {
                field->read(self, value, context_);
            } catch (const DataError&) {
                throw;
            } catch (const std::exception& e) {
                fail(e.what());
            }
        }
        context_.lookup = saved;
    }

    // Inside scope "a/b/", "x" means "a/b/x", then "a/x", then "x". One per scope, shared by
    // every reference read in it.
    std::shared_ptr<const std::function<Object*(const Json&)>> scopedLookup(const std::string& scope) {
        auto& cached = lookups_[scope];
        if (!cached) cached = std::make_shared<const std::function<Object*(const Json&)>>(makeLookup(scope));
        return cached;
    }

    std::function<Object*(const Json&)> makeLookup(const std::string& scope) {
        return [this, scope](const Json& reference) -> Object* {
            const Json& ref = reference["ref"];
            if (ref.is_object() && ref.contains("live")) return liveObject(ref);
            if (!ref.is_string()) return nullptr;
            std::string id = ref.get<std::string>();
            std::string prefix = scope;
            while (true) {
                if (auto it = ids_.find(prefix + id); it != ids_.end()) return it->second;
                if (prefix.empty()) return nullptr;
                prefix.pop_back();
                size_t slash = prefix.rfind('/');
                prefix = slash == std::string::npos ? "" : prefix.substr(0, slash + 1);
            }
        };
    }

    static Object* liveObject(const Json& ref) {
        if (!ref["live"].is_number_unsigned() || !ref.contains("generation")) return nullptr;
        return Object::find({ref["live"].get<uint32_t>(), ref["generation"].get<uint32_t>()});
    }

    GameObject& templateInstance(const Json& node, GameObject* parent, const std::string& scope) {
        std::string path = textOr(node, "template", "");
        std::string instanceId = node.contains("id") && node["id"].is_string() ? node["id"].get<std::string>() : "";
        std::string innerScope = scope + (instanceId.empty() ? "#" + std::to_string(anonymous_++) : instanceId) + "/";
        const Json* templ;
        try {
            templ = &cachedDesignerFile(path);
        } catch (const DataError& e) {
            PathScope at(context_, "template");
            fail(std::string(e.what()) + " (template " + path + ")");
        }
        if (!templ->contains("root")) {
            PathScope at(context_, "template");
            fail("the template " + path + " has no \"root\" object");
        }
        GameObject* made;
        {
            // Errors inside the template name the template file.
            std::string savedFile = file_, savedPath = context_.path;
            file_ = context_.file = path;
            context_.path = "/root";
            made = &object((*templ)["root"], parent, innerScope);
            file_ = context_.file = savedFile;
            context_.path = savedPath;
        }
        for (auto& [key, value] : node.items())
            if (key != "template" && key != "overrides" && key != "id" && !kOverrideKeys.count(key)) {
                PathScope at(context_, key);
                fail("unknown key \"" + key + "\" on a template instance");
            }
        applyHeader(*made, node);
        registerId(node, scope, made);
        if (node.contains("fields")) {
            PathScope at(context_, "fields");
            overrideFields(*made, node["fields"], innerScope);
        }
        if (node.contains("overrides")) {
            PathScope at(context_, "overrides");
            const Json& overrides = node["overrides"];
            if (!overrides.is_object()) fail("expected an object of overrides by template id");
            for (auto& [id, change] : overrides.items()) {
                PathScope item(context_, id);
                auto it = ids_.find(innerScope + id);
                GameObject* target = it == ids_.end() ? nullptr : dynamic_cast<GameObject*>(it->second);
                if (!target) fail("the template " + path + " has no object with id \"" + id + "\"");
                if (!change.is_object()) fail("expected an object");
                checkKeys(change, kOverrideKeys);
                applyHeader(*target, change);
                if (change.contains("fields")) {
                    PathScope at(context_, "fields");
                    overrideFields(*target, change["fields"], innerScope);
                }
            }
        }
        return *made;
    }

    // {"TypeName": {field: value}} on an object built from a template.
    void overrideFields(GameObject& o, const Json& byType, const std::string& scope) {
        if (!byType.is_object()) fail("expected {\"ComponentType\": {fields}}");
        for (auto& [typeName, fields] : byType.items()) {
            PathScope at(context_, typeName);
            Component* target = nullptr;
            for (auto& c : o.components())
                if (c->typeName() == typeName) target = c.get();
            if (!target) fail(o.name() + " has no " + typeName + " component");
            readFields(*target, fields, scope);
        }
    }

    World& world_;
    std::string file_;
    ReadContext context_;
    std::map<std::string, Object*> ids_;
    std::map<std::string, std::shared_ptr<const std::function<Object*(const Json&)>>> lookups_;
    std::vector<Component*> loaded_;
    int anonymous_ = 0;
};

std::map<std::string, Json>& fileCache() {
    static std::map<std::string, Json> cache;
    return cache;
}

std::set<std::string>& checkedTemplates() {
    static std::set<std::string> checked;
    return checked;
}

// A scene file's last text and its parse. Every load reads the file, so a change is always seen;
// only an unchanged text skips the parser (a scene is loaded again for every race).
struct ParsedScene {
    std::string text;
    std::shared_ptr<const Json> document;
};

std::map<std::string, ParsedScene>& sceneCache() {
    static std::map<std::string, ParsedScene> cache;
    return cache;
}

std::shared_ptr<const Json> parsedScene(const std::string& relativePath) {
    std::string text = readAssetText(relativePath);
    auto& cache = sceneCache();
    if (auto it = cache.find(relativePath); it != cache.end() && it->second.text == text) return it->second.document;
    auto document = std::make_shared<const Json>(parseDesignerJson(text, relativePath));
    cache[relativePath] = {std::move(text), document};
    return document;
}

}  // namespace

std::string describeDataError(const DataError& error) {
    std::string where = error.where();
    return where.empty() ? error.what() : where + ": " + error.what();
}

const Json& cachedDesignerFile(const std::string& relativePath) {
    auto& cache = fileCache();
    if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
    return cache[relativePath] = parseDesignerJson(readAssetText(relativePath), relativePath);
}

void clearDesignerFileCache() {
    fileCache().clear();
    checkedTemplates().clear();
    sceneCache().clear();
}

std::vector<GameObject*> SceneLoader::loadFile(const std::string& relativePath) {
    std::shared_ptr<const Json> document = parsedScene(relativePath);
    return loadDocument(*document, relativePath);
}

std::vector<GameObject*> SceneLoader::loadText(const std::string& text, const std::string& label) {
    return loadDocument(parseDesignerJson(text, label), label);
}

std::vector<GameObject*> SceneLoader::loadDocument(const Json& document, const std::string& label) {
    World::Construction batch(world_);
    try {
        Build build(world_, label);
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
            build.fail("a scene file is {\"objects\": [...]}");
        std::vector<GameObject*> roots;
        PathScope at(build.context(), "objects");
        const Json& list = document["objects"];
        for (size_t i = 0; i < list.size(); ++i) {
            PathScope item(build.context(), std::to_string(i));
            roots.push_back(&build.object(list[i], nullptr, ""));
        }
        build.finish();
        return roots;
    } catch (...) {
        batch.abandon();
        throw;
    }
}

GameObject& SceneLoader::instantiateTemplate(const std::string& relativePath, GameObject* parent) {
    World::Construction batch(world_);
    try {
        Build build(world_, relativePath);
        Json instance = {{"template", relativePath}};
        GameObject& made = build.object(instance, parent, "");
        build.finish();
        return made;
    } catch (...) {
        batch.abandon();
        throw;
    }
}

void SceneLoader::checkTemplate(const std::string& relativePath) {
    if (checkedTemplates().count(relativePath)) return;
    cachedDesignerFile(relativePath);  // a missing or malformed file is named as it is
    // The scratch world becomes the current one while it lives; the running one comes back after.
    struct Restore {
        World* running = World::exists() ? &World::current() : nullptr;
        ~Restore() {
            if (running) running->makeCurrent();
        }
    } restore;
    {
        World scratch;
        GameObject& holder = scratch.createObject("Template check");
        holder.setActive(false);  // nothing built comes to life
        SceneLoader(scratch).instantiateTemplate(relativePath, &holder);
    }
    checkedTemplates().insert(relativePath);
}

}  // namespace engine
