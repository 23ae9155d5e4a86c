/*
 * Builds live objects in a World from designer JSON. A load makes one Build, which walks the nodes
 * depth first: it creates an object, applies its header keys, records its id, then reads its
 * components and their fields before its children. A template node builds the root object of
 * another file the same way, then lays its own header, fields and overrides on top. Deferred
 * references and the onFieldsLoaded hooks wait for finish(), which has to come after the last
 * object. A failure while building abandons the construction batch. Parsed files and passed
 * template checks are kept by path until clearDesignerFileCache().
 */
#include "engine/scene/scene_loader.h"

#include <charconv>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/core/asset_directory.h"
#include "engine/core/field_refusal.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// The keys a node may hold. Each node's keys are sorted into these in one pass, so a load looks
// each key up once instead of once per question asked about the node.
enum NodeKey : int {
    // The order must match kNodeKeyNames, because nodeKeyOf turns an index in that table straight
    // into the enum value.
    kId,
    kName,
    kTag,
    kLayer,
    kActive,
    kPosition,
    kRotation,
    kScale,
    kComponents,
    kChildren,
    kTemplate,
    kOverrides,
    kFields,
    kType,
    kEnabled,
    // Doubles as nodeKeyOf's answer for a name that is not in the table.
    kNodeKeyCount
};
constexpr std::string_view kNodeKeyNames[kNodeKeyCount] = {"id",       "name",      "tag",    "layer",      "active",
                                                           "position", "rotation",  "scale",  "components", "children",
                                                           "template", "overrides", "fields", "type",       "enabled"};

// Which keys each kind of node allows.
constexpr unsigned keyMask(std::initializer_list<NodeKey> keys) {
    // One bit per key: kId is 0 and kTag is 2, so a mask of the two is 1 + 4 = 5. A new key needs
    // a free bit in an unsigned.
    unsigned mask = 0;
    for (NodeKey k : keys) mask |= 1u << k;
    return mask;
}
constexpr unsigned kHeaderKeys = keyMask({kName, kTag, kLayer, kActive, kPosition, kRotation, kScale});
constexpr unsigned kObjectKeys = kHeaderKeys | keyMask({kId, kComponents, kChildren, kTemplate, kOverrides});
// Without components and children, so a node that names a template can change what the template
// built but not add to it.
constexpr unsigned kInstanceKeys = kHeaderKeys | keyMask({kId, kTemplate, kOverrides, kFields});
// Without an id: an override finds its object by the template's id and cannot give it another.
constexpr unsigned kOverrideKeys = kHeaderKeys | keyMask({kFields});
constexpr unsigned kComponentKeys = keyMask({kType, kId, kEnabled, kFields});

NodeKey nodeKeyOf(std::string_view key) {
    // Length and first letter tell nearly every pair of names apart before any comparison.
    for (int k = 0; k < kNodeKeyCount; ++k) {
        std::string_view name = kNodeKeyNames[k];
        if (name.size() == key.size() && name[0] == key[0] && name == key) return static_cast<NodeKey>(k);
    }
    return kNodeKeyCount;
}

// A node's values by key (null where absent), found in one pass.
struct NodeParts {
    // The values below point into this node, so the Json has to outlive the NodeParts.
    const Json& node;
    const Json* value[kNodeKeyCount] = {};
    unsigned present = 0;     // the known keys it holds
    bool strangeKey = false;  // it holds a key no node may hold

    // `n` is an object.
    explicit NodeParts(const Json& n) : node(n) {
        for (const auto& [key, v] : node.get_ref<const Json::object_t&>()) {
            NodeKey k = nodeKeyOf(key);
            if (k == kNodeKeyCount) {
                strangeKey = true;
            } else if (!value[k]) {
                value[k] = &v;
                present |= 1u << k;
            }
        }
    }
    const Json* operator[](NodeKey k) const { return value[k]; }
    // The first key, in the order written, that `allowed` does not list; null when all are allowed.
    const std::string* firstUnknown(unsigned allowed) const {
        // The bits gathered by the constructor settle whether anything is wrong; the second walk
        // over the keys is needed only to name the offender.
        if (!strangeKey && !(present & ~allowed)) return nullptr;
        for (const auto& [key, v] : node.get_ref<const Json::object_t&>()) {
            NodeKey k = nodeKeyOf(key);
            if (k == kNodeKeyCount || !(allowed & (1u << k))) return &key;
        }
        return nullptr;
    }
};

// One step deeper into the read context's path, cut back when it ends: the path PathScope
// builds, without copying the whole path at every step of a load.
class PathStep {
public:
    PathStep(ReadContext& context, std::string_view part) : path_(context.path), length_(path_.size()) {
        path_ += '/';
        path_ += part;
    }
    PathStep(ReadContext& context, size_t index) : path_(context.path), length_(path_.size()) {
        char digits[24];
        // A 64-bit index has at most 20 digits, so the buffer cannot run out and the error code of
        // to_chars needs no look.
        auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
        path_ += '/';
        path_.append(digits, end);
    }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;
    // Cutting to the saved length works because steps are scoped objects that end in reverse
    // order. With "/objects" (length 8), step 3 makes "/objects/3" and its end leaves "/objects"
    // again, also when an exception unwinds it.
    ~PathStep() { path_.resize(length_); }

private:
    std::string& path_;
    size_t length_;
};

// One load: ids seen so far, the references waiting for them, the file being read.
class Build {
public:
    Build(World& world, std::string file) : world_(world), file_(std::move(file)) { context_.file = file_; }

    GameObject& object(const Json& node, GameObject* parent, const std::string& scope) {
        if (!node.is_object()) fail("expected an object, found " + describeJsonType(node));
        NodeParts parts(node);
        // Decided before the key check, since an instance has its own set of allowed keys and
        // reports them with its own message.
        if (parts[kTemplate]) return templateInstance(parts, parent, scope);
        checkKeys(parts, kObjectKeys);
        GameObject& o = world_.createObject(text(parts[kName], "name", "GameObject"), parent);
        applyHeader(o, parts, false);
        registerId(parts[kId], scope, &o);
        if (const Json* list = parts[kComponents]) {
            PathStep at(context_, "components");
            if (!list->is_array()) fail("expected a list of components");
            const auto& items = list->get_ref<const Json::array_t&>();
            for (size_t i = 0; i < items.size(); ++i) {
                PathStep item(context_, i);
                component(o, items[i], scope);
            }
        }
        if (const Json* list = parts[kChildren]) {
            PathStep at(context_, "children");
            if (!list->is_array()) fail("expected a list of children");
            const auto& items = list->get_ref<const Json::array_t&>();
            for (size_t i = 0; i < items.size(); ++i) {
                PathStep item(context_, i);
                // Children get the same scope as their parent, so ids do not nest with the
                // hierarchy: a child "wheel" of the object "car" is plain "wheel". Only a template
                // instance opens a new scope.
                object(items[i], &o, scope);
            }
        }
        return o;
    }

    // Call once, after the last object is built. References are set before the hooks run, so a
    // component's onFieldsLoaded sees its own references and those of the others already resolved.
    void finish() {
        // References resolve once every object exists.
        for (size_t i = 0; i < context_.deferred.size(); ++i) context_.deferred[i]();
        context_.deferred.clear();
        for (size_t i = 0; i < loaded_.size(); ++i) try {
                loaded_[i]->onFieldsLoaded();
            } catch (const FieldRefusal& e) {
                throw DataError(loadedAt_[i] + "/fields/" + e.field(), e.what());
            }
    }

    // The scope of the ids inside a template instance that has no id of its own.
    std::string anonymousScope(const std::string& scope) { return scope + "#" + std::to_string(anonymous_++) + "/"; }

    // The objects of the template at `path`, their ids under `innerScope`.
    GameObject& templateRoot(const std::string& path, GameObject* parent, const std::string& innerScope) {
        const Json* templ;
        try {
            // The pointer stays good while nested templates add entries to the cache, because a
            // std::map does not move its elements.
            templ = &cachedDesignerFile(path);
        } catch (const DataError& e) {
            PathStep at(context_, "template");
            // The file and path are still those of the node that asked for the template, so the
            // error points there and the text adds which template failed.
            fail(std::string(e.what()) + " (template " + path + ")");
        }
        auto root = templ->find("root");
        if (root == templ->end()) {
            PathStep at(context_, "template");
            fail("the template " + path + " has no \"root\" object");
        }
        // Errors inside the template name the template file.
        std::string savedFile = file_, savedPath = context_.path;
        file_ = context_.file = path;
        // Paths restart at the template's own root. The caller's PathSteps remember lengths of the
        // old path, so it must be put back before they end.
        context_.path = "/root";
        GameObject& made = object(*root, parent, innerScope);
        file_ = context_.file = savedFile;
        context_.path = savedPath;
        return made;
    }

    ReadContext& context() { return context_; }
    [[noreturn]] void fail(const std::string& message) { context_.fail(message); }

private:
    void checkKeys(const NodeParts& parts, unsigned allowed) {
        if (const std::string* key = parts.firstUnknown(allowed)) {
            PathStep at(context_, *key);
            fail("unknown key \"" + *key + "\"");
        }
    }

    std::string text(const Json* value, const char* key, const char* fallback) {
        if (!value) return fallback;
        if (!value->is_string()) {
            PathStep at(context_, key);
            fail("expected text, found " + describeJsonType(*value));
        }
        return value->get_ref<const std::string&>();
    }

    // Reads one header value through the codec that component fields use. A codec's error is
    // raised again through fail() while the step for `key` is still on the path.
    template <class T>
    T read(const Json& value, const char* key) {
        PathStep at(context_, key);
        T v{};
        try {
            FieldCodec<T>::read(value, v, context_);
        } catch (const DataError& e) {
            fail(e.what());
        }
        return v;
    }

    // `withName` false: the object was made with its name.
    void applyHeader(GameObject& o, const NodeParts& parts, bool withName = true) {
        if (withName && parts[kName]) o.setName(text(parts[kName], "name", ""));
        if (parts[kTag]) o.setTag(text(parts[kTag], "tag", "Untagged"));
        if (const Json* value = parts[kLayer]) {
            int layer = read<int>(*value, "layer");
            if (layer < 0 || layer > 31) {
                PathStep at(context_, "layer");
                fail("a layer is a number from 0 to 31");
            }
            o.setLayer(layer);
        }
        if (const Json* value = parts[kActive]) o.setActive(read<bool>(*value, "active"));
        if (const Json* value = parts[kPosition]) o.transform().setLocalPosition(read<Vector3>(*value, "position"));
        if (const Json* value = parts[kRotation]) o.transform().setLocalRotation(read<Quaternion>(*value, "rotation"));
        if (const Json* value = parts[kScale]) o.transform().setLocalScale(read<Vector3>(*value, "scale"));
    }

    // Ids are stored with their scope in front: "body" in scope "car/" becomes "car/body", so two
    // instances of a template do not clash. Objects and components share the one table, so they
    // cannot share an id within a scope either.
    void registerId(const Json* value, const std::string& scope, Object* target) {
        if (!value) return;
        if (!value->is_string()) {
            PathStep at(context_, "id");
            fail("an id is text");
        }
        const std::string& own = value->get_ref<const std::string&>();
        std::string id;
        id.reserve(scope.size() + own.size());
        id.append(scope).append(own);
        if (auto [at, added] = ids_.try_emplace(std::move(id), target); !added) {
            PathStep step(context_, "id");
            fail("the id \"" + at->first + "\" is used twice");
        }
    }

    void component(GameObject& o, const Json& node, const std::string& scope) {
        if (!node.is_object()) fail("expected a component object");
        NodeParts parts(node);
        checkKeys(parts, kComponentKeys);
        std::string typeName = text(parts[kType], "type", "");
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        // A missing type reads as empty text and is refused here too, as is a registered type that
        // has no way to create a component.
        if (!type || !type->create) {
            PathStep at(context_, "type");
            fail(typeName.empty() ? "a component needs a \"type\"" : "unknown component type \"" + typeName + "\"");
        }
        Component* c = o.addComponent(*type);
        registerId(parts[kId], scope, c);
        if (const Json* value = parts[kEnabled]) c->setEnabled(read<bool>(*value, "enabled"));
        if (const Json* fields = parts[kFields]) {
            PathStep at(context_, "fields");
            readFields(*c, *fields, scope);
        }
        // Queued in build order for the hooks in finish(), with the place written down now while
        // the path still leads to this component.
        loaded_.push_back(c);
        loadedAt_.push_back(context_.file.empty() ? context_.path : context_.file + ":" + context_.path);
    }

    void readFields(Component& c, const Json& fields, const std::string& scope) {
        if (!fields.is_object()) fail("expected an object of fields");
        const TypeInfo& type = c.typeInfo();
        void* self = type.self(&c);
        // Only reference fields, all read here, use the lookup: it changes with the scope.
        if (!lookupScope_ || *lookupScope_ != scope) {
            // A load that goes from "" into "car/" and back finds the lookup for "" still here
            // instead of making another. Map keys keep their address, which is what allows
            // lookupScope_ to point at one.
            auto& [key, lookup] = *lookups_.try_emplace(scope).first;
            if (!lookup) lookup = std::make_shared<const std::function<Object*(const Json&)>>(makeLookup(scope));
            context_.lookup = lookup;
            lookupScope_ = &key;
        }
        for (const auto& [name, value] : fields.get_ref<const Json::object_t&>()) {
            PathStep at(context_, name);
            const FieldInfo* field = type.findField(name);
            if (!field) fail("unknown field \"" + name + "\" of " + type.name);
            try {
                field->read(self, value, context_);
            } catch (const DataError&) {
                // This error passes through as it is; the handler below gives other exceptions the
                // file and path through fail().
                throw;
            } catch (const std::exception& e) {
                fail(e.what());
            }
        }
    }

    // Inside scope "a/b/", "x" means "a/b/x", then "a/x", then "x". One per scope, shared by
    // every reference read in it.
    std::function<Object*(const Json&)> makeLookup(const std::string& scope) {
        // Captures this Build, so the lookup must not be called after the load ends. The table is
        // searched at the time of the call, so ids registered after the lookup was made are found
        // as well.
        return [this, scope](const Json& reference) -> Object* {
            const Json& ref = reference["ref"];
            if (ref.is_object() && ref.contains("live")) return liveObject(ref);
            if (!ref.is_string()) return nullptr;
            std::string id = ref.get<std::string>();
            std::string prefix = scope;
            while (true) {
                if (auto it = ids_.find(prefix + id); it != ids_.end()) return it->second;
                if (prefix.empty()) return nullptr;
                // The trailing slash goes first, or rfind would find it again and the prefix would
                // never shrink. "a/b/" becomes "a/b", the slash at 1 leaves "a/", and the next
                // turn leaves "", which is tried once before giving up.
                prefix.pop_back();
                size_t slash = prefix.rfind('/');
                prefix = slash == std::string::npos ? "" : prefix.substr(0, slash + 1);
            }
        };
    }

    // Finds an object that already exists by its number and generation, without regard to ids or
    // scopes. Null when the number is not an unsigned integer or the generation is absent.
    static Object* liveObject(const Json& ref) {
        if (!ref["live"].is_number_unsigned() || !ref.contains("generation")) return nullptr;
        return Object::find({ref["live"].get<uint32_t>(), ref["generation"].get<uint32_t>()});
    }

    GameObject& templateInstance(const NodeParts& parts, GameObject* parent, const std::string& scope) {
        std::string path = text(parts[kTemplate], "template", "");
        // Refused before the file is opened.
        if (leavesAssetFolder(path)) {
            PathStep at(context_, "template");
            fail(leavingAssetFolder(path));
        }
        const Json* idValue = parts[kId];
        // An id that is not text counts as none for now; registerId refuses it once the template
        // is built.
        std::string instanceId = idValue && idValue->is_string() ? idValue->get<std::string>() : "";
        // The id "car" at the top level gives "car/". Without an id the first instance gets "#0/"
        // and the next "#1/", so their inner ids stay apart.
        std::string innerScope = instanceId.empty() ? anonymousScope(scope) : scope + instanceId + "/";
        GameObject* made = &templateRoot(path, parent, innerScope);
        if (const std::string* key = parts.firstUnknown(kInstanceKeys)) {
            PathStep at(context_, *key);
            fail("unknown key \"" + *key + "\" on a template instance");
        }
        applyHeader(*made, parts);
        // Registered in the outer scope, so the surroundings reach the instance as "car" while its
        // contents sit under "car/".
        registerId(idValue, scope, made);
        if (const Json* fields = parts[kFields]) {
            PathStep at(context_, "fields");
            // The inner scope lets a reference written here find the template's ids first and then
            // those further out.
            overrideFields(*made, *fields, innerScope);
        }
        if (const Json* overrides = parts[kOverrides]) {
            PathStep at(context_, "overrides");
            if (!overrides->is_object()) fail("expected an object of overrides by template id");
            for (auto it = overrides->begin(); it != overrides->end(); ++it) {
                const std::string& id = it.key();
                const Json& change = it.value();
                PathStep item(context_, id);
                // An exact find with no walk outwards, so an override cannot touch objects outside
                // the instance. An id such as "wheel/rim" reaches into a nested instance: "car/" +
                // "wheel/rim" is the key its object was stored under.
                auto found = ids_.find(innerScope + id);
                // The table also holds components; the cast turns those into null, and they are
                // refused like an unknown id.
                GameObject* target = found == ids_.end() ? nullptr : dynamic_cast<GameObject*>(found->second);
                if (!target) fail("the template " + path + " has no object with id \"" + id + "\"");
                if (!change.is_object()) fail("expected an object");
                NodeParts changed(change);
                checkKeys(changed, kOverrideKeys);
                applyHeader(*target, changed);
                if (const Json* fields = changed[kFields]) {
                    PathStep at(context_, "fields");
                    overrideFields(*target, *fields, innerScope);
                }
            }
        }
        return *made;
    }

    // {"TypeName": {field: value}} on an object built from a template.
    void overrideFields(GameObject& o, const Json& byType, const std::string& scope) {
        if (!byType.is_object()) fail("expected {\"ComponentType\": {fields}}");
        for (auto it = byType.begin(); it != byType.end(); ++it) {
            const std::string& typeName = it.key();
            PathStep at(context_, typeName);
            Component* target = nullptr;
            // The loop does not stop at a match, so of several components with this type name the
            // last one is changed.
            for (auto& c : o.components())
                if (c->typeName() == typeName) target = c.get();
            if (!target) fail(o.name() + " has no " + typeName + " component");
            // The component was queued when the template built it, so its hook still runs once and
            // sees the overridden values.
            readFields(*target, it.value(), scope);
        }
    }

    World& world_;
    std::string file_;
    ReadContext context_;
    std::unordered_map<std::string, Object*> ids_;
    std::map<std::string, std::shared_ptr<const std::function<Object*(const Json&)>>> lookups_;
    const std::string* lookupScope_ = nullptr;  // the scope of context_.lookup, kept in lookups_
    std::vector<Component*> loaded_;
    std::vector<std::string> loadedAt_;  // where each of loaded_ sits, for a FieldRefusal
    // Counts over the whole load, not per scope, so no two unnamed instances share a number.
    int anonymous_ = 0;
};

std::map<std::string, Json>& fileCache() {
    static std::map<std::string, Json> cache;
    return cache;
}

std::uint64_t fileCacheGeneration = 0;

std::set<std::string>& checkedTemplates() {
    static std::set<std::string> checked;
    return checked;
}

// A scene file's last text and its parse. Every load reads the file, so a change is always seen;
// only an unchanged text skips the parser (a scene is loaded again for every race).
struct ParsedScene {
    std::string text;
    // Shared, so a load under way keeps its document when the entry is replaced or the cache is
    // cleared.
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
    // Parsed before the cache is touched: a malformed text throws here and the previous entry
    // stays.
    auto document = std::make_shared<const Json>(parseDesignerJson(text, relativePath));
    cache[relativePath] = {std::move(text), document};
    return document;
}

}  // namespace

std::string describeDataError(const DataError& error) {
    std::string where = error.where();
    return where.empty() ? error.what() : where + ": " + error.what();
}

// The reference is good until clearDesignerFileCache(). Unlike parsedScene, a cached path is not
// read again, so edits to the file show only after a clearing.
const Json& cachedDesignerFile(const std::string& relativePath) {
    auto& cache = fileCache();
    if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
    // The right side of the assignment runs first, so a file that is missing or malformed throws
    // before an entry is made and is tried again next time.
    return cache[relativePath] = parseDesignerJson(readAssetText(relativePath), relativePath);
}

// The three caches go together: a passed check says nothing about a template whose files may since
// have changed. References from cachedDesignerFile end here.
void clearDesignerFileCache() {
    fileCache().clear();
    checkedTemplates().clear();
    sceneCache().clear();
    ++fileCacheGeneration;
}

std::uint64_t designerFileCacheGeneration() { return fileCacheGeneration; }

std::vector<GameObject*> SceneLoader::loadFile(const std::string& relativePath) {
    std::shared_ptr<const Json> document = parsedScene(relativePath);
    return loadDocument(*document, relativePath);
}

std::vector<GameObject*> SceneLoader::loadText(const std::string& text, const std::string& label) {
    return loadDocument(parseDesignerJson(text, label), label);
}

std::vector<GameObject*> SceneLoader::loadDocument(const Json& document, const std::string& label) {
    // Declared outside the try so that the handler can still abandon it. The Build is already gone
    // by then.
    World::Construction batch(world_);
    try {
        Build build(world_, label);
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
            build.fail("a scene file is {\"objects\": [...]}");
        std::vector<GameObject*> roots;
        PathStep at(build.context(), "objects");
        const Json& list = document["objects"];
        for (size_t i = 0; i < list.size(); ++i) {
            PathStep item(build.context(), i);
            roots.push_back(&build.object(list[i], nullptr, ""));
        }
        // Only after the last top-level object, so the first object in the list may refer to the
        // last.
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
        // Each call has a Build of its own, so ids never clash with earlier instances. It also
        // means that references by id reach only what this template builds, not the scene around
        // it.
        GameObject& made = build.templateRoot(relativePath, parent, build.anonymousScope(""));
        build.finish();
        return made;
    } catch (...) {
        batch.abandon();
        throw;
    }
}

void SceneLoader::checkTemplate(const std::string& relativePath) {
    // Counted as checked from the start, so a template whose fields name itself is built once.
    if (!checkedTemplates().insert(relativePath).second) return;
    try {
        buildInScratchWorld(relativePath);
    } catch (...) {
        // Forgotten again on failure, so the next check builds the template anew and reports the
        // error again.
        checkedTemplates().erase(relativePath);
        throw;
    }
}

void SceneLoader::buildInScratchWorld(const std::string& relativePath) {
    cachedDesignerFile(relativePath);  // a missing or malformed file is named as it is
    // The scratch world becomes the current one while it lives; the running one comes back after.
    struct Restore {
        // Taken before the scratch world exists, while World::current() is still the running one.
        // Null when there is none to bring back.
        World* running = World::exists() ? &World::current() : nullptr;
        ~Restore() {
            if (running) running->makeCurrent();
        }
    } restore;
    {
        // The inner block ends the scratch world before `restore` makes the running one current
        // again, also when the build throws.
        World scratch;
        GameObject& holder = scratch.createObject("Template check");
        // Has to come before the template is built under the holder.
        holder.setActive(false);  // nothing built comes to life
        SceneLoader(scratch).instantiateTemplate(relativePath, &holder);
    }
}

}  // namespace engine
