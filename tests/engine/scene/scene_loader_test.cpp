/*
 * Loads JSON scene files into a World and checks the objects, references and error messages that
 * come out, then does the same for templates, clones and scenes reloaded through a build index.
 * The fixture makes a temporary directory the asset directory, and the tests write files there and
 * load them by relative name. Sample is the component those files fill in; the names in its
 * reflect function are the JSON keys. References are written as ids and end up as handles to live
 * objects. A load that fails throws DataError and has to leave the world as it was, which is
 * checked by object count and by looking up the running scene's object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/asset_directory.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/scene/build_index.h"
#include "engine/scene/prefab.h"
#include "engine/scene/register_components.h"
#include "engine/scene/scene_loader.h"

using namespace engine;

namespace {

// Element type of Sample's list field. It reflects its own members, so a JSON object such as
// {"label": "x", "amount": 7} can fill one element.
struct Entry {
    std::string label;
    int amount = 0;
    static void reflect(FieldList<Entry>& f) { f.field("label", &Entry::label).field("amount", &Entry::amount); }
};

// A component with one field of each kind a designer writes.
struct Sample : Component {
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    Vector3 offset;
    Color tint;
    std::vector<Entry> entries;
    Handle<GameObject> partner;
    // Files can name just objects by id, so for this handle type the loader has to pick the Sample
    // on the named object.
    Handle<Sample> peer;
    // The strings are the keys a scene file must use, and they also appear in error paths such as
    // /fields/count. Renaming one breaks files that use the old key, even if the C++ member keeps
    // its name.
    static void reflect(TypeBuilder<Sample>& type) {
        type.field("count", &Sample::count)
            .field("speed", &Sample::speed)
            .field("flag", &Sample::flag)
            .field("text", &Sample::text)
            .field("offset", &Sample::offset)
            .field("tint", &Sample::tint)
            .field("entries", &Sample::entries)
            .field("partner", &Sample::partner)
            .field("peer", &Sample::peer);
    }
};
// Initialising this reference registers Sample before main runs, so the type name is known by the
// time a test loads a file. The reference itself is not read, hence maybe_unused.
[[maybe_unused]] static const auto& kSampleType = TypeRegistry::instance().add<Sample>("Sample");

// GoogleTest builds a new fixture for each test, so every test starts with its own World, while
// the type registry and the file cache are shared by the whole process.
struct SceneFiles : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brannock-scene-" + std::to_string(::getpid()));
    World world;
    void SetUp() override {
        registerSceneComponents(TypeRegistry::instance());
        std::filesystem::create_directories(dir / "templates");
        setAssetDirectory(dir.string());
        // Tests reuse names such as scene.json and bad.json with different text, so content cached
        // by an earlier test must not be served here.
        clearDesignerFileCache();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Replaces the whole file and closes it before returning, so a load right after sees the new
    // text. The folder in the name must exist; SetUp creates templates.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(SceneFiles, FieldsHierarchyAndReferencesLoad) {
    // The references in "a" name "b", which comes later in the text as a child of "a". They can be
    // resolved only once the children exist.
    write("scene.json", R"({"objects": [
      {"id": "a", "name": "A", "tag": "Player", "layer": 12, "position": [1, 2, 3],
       "components": [{"type": "Sample", "fields": {
          "count": 3, "speed": 2.5, "flag": true, "text": "hi", "offset": [0, 1, 0], "tint": "orange",
          "entries": [{"label": "x", "amount": 7}], "partner": {"ref": "b"}, "peer": {"ref": "b"}}}],
       "children": [{"id": "b", "name": "B", "active": false, "components": [{"type": "Sample"}]}]}
    ]})");
    auto roots = SceneLoader(world).loadFile("scene.json");
    // The result holds the top-level objects; "b" is reached through its parent.
    ASSERT_EQ(roots.size(), 1u);
    GameObject& a = *roots[0];
    auto* s = a.getComponent<Sample>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(a.tag(), "Player");
    EXPECT_EQ(a.layer(), 12);
    EXPECT_EQ(a.transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(s->count, 3);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->text, "hi");
    // The colour name orange has a green part of 165 out of 255, about 0.647. The tolerance is
    // smaller than one step of 1/255, about 0.004.
    EXPECT_NEAR(s->tint.g, 165.0f / 255.0f, 1e-3f);
    ASSERT_EQ(s->entries.size(), 1u);
    EXPECT_EQ(s->entries[0].amount, 7);
    GameObject& b = a.transform().child(0)->gameObject();
    EXPECT_EQ(s->partner.get(), &b);
    EXPECT_EQ(s->peer.get(), b.getComponent<Sample>())
        << "an object reference to a component field picks its component";
    // An inactive object is still created, and references to it still resolve.
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(SceneFiles, TemplatesKeepTheirReferencesInsideEachInstance) {
    // The ids "top" and "inner" belong to the template, so two instances in one scene can both
    // contain an "inner" without clashing.
    write("templates/pair.json", R"({"root": {"id": "top", "name": "Pair",
        "components": [{"type": "Sample", "fields": {"partner": {"ref": "inner"}}}],
        "children": [{"id": "inner", "name": "Inner", "components": [{"type": "Sample", "fields": {"count": 1}}]}]}})");
    // An override is addressed by id inside the template, then component type, then field. From
    // outside, an object in an instance is named by the instance id and its own id, as in
    // "second/inner".
    write("scene.json", R"({"objects": [
      {"template": "templates/pair.json", "id": "first", "name": "First",
       "overrides": {"inner": {"fields": {"Sample": {"count": 5}}}}},
      {"template": "templates/pair.json", "id": "second", "position": [0, 0, 10]},
      {"name": "Watcher", "components": [{"type": "Sample", "fields": {"partner": {"ref": "second/inner"}}}]}
    ]})");
    auto roots = SceneLoader(world).loadFile("scene.json");
    ASSERT_EQ(roots.size(), 3u);
    GameObject& first = *roots[0];
    GameObject& second = *roots[1];
    EXPECT_EQ(first.name(), "First");
    // No name was given for this instance, so it keeps the template's.
    EXPECT_EQ(second.name(), "Pair");
    GameObject& firstInner = first.transform().child(0)->gameObject();
    GameObject& secondInner = second.transform().child(0)->gameObject();
    // The same reference text "inner" leads to a different object in each instance.
    EXPECT_EQ(first.getComponent<Sample>()->partner.get(), &firstInner);
    EXPECT_EQ(second.getComponent<Sample>()->partner.get(), &secondInner);
    EXPECT_EQ(firstInner.getComponent<Sample>()->count, 5);
    // The override on the first instance must not leak into the shared template: the second still
    // gets the 1 written there.
    EXPECT_EQ(secondInner.getComponent<Sample>()->count, 1);
    EXPECT_EQ(roots[2]->getComponent<Sample>()->partner.get(), &secondInner);
}

TEST_F(SceneFiles, CloneRemapsReferencesInsideAndKeepsThoseOutside) {
    GameObject& outside = world.createObject("Outside");
    GameObject& top = world.createObject("Top");
    GameObject& inner = world.createObject("Inner", &top);
    auto& s = top.addComponent<Sample>();
    s.partner = &inner;
    // Gives Outside a Sample and sets the peer of both components to an empty handle. The next
    // line then points s.peer at that new component.
    s.peer = outside.addComponent<Sample>().peer = Handle<Sample>();
    s.peer = outside.getComponent<Sample>();
    s.count = 9;
    GameObject& copy = cloneObject(top);
    auto* copied = copy.getComponent<Sample>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->count, 9);
    // Inner lies under the cloned object, so the copy must refer to its own Inner and not to the
    // original's.
    EXPECT_EQ(copied->partner.get(), &copy.transform().child(0)->gameObject());
    // Outside is not part of the cloned tree, so this handle still leads to the original
    // component.
    EXPECT_EQ(copied->peer.get(), outside.getComponent<Sample>());
}

// One row of the error table: a scene text that must be refused and the message it must give.
struct BadScene {
    // Becomes part of the test's name once spaces are replaced, so it must be unique and hold just
    // letters, digits and spaces.
    const char* what;
    const char* text;
    // Text that cannot be parsed is located by line and column, as in bad.json:2:20; a wrong value
    // in parsed JSON is located by its path, as in bad.json:/objects/0/position.
    const char* expected;         // the whole message
    const char* templ = nullptr;  // templates/pair.json, when the scene uses it
};

// The template the bad scenes instantiate: an object "inner" inside "top".
constexpr const char* kPairTemplate = R"({"root": {"id": "top", "name": "Pair",
    "children": [{"id": "inner", "name": "Inner", "components": [{"type": "Sample"}]}]}})";

// Joins the file fixture with GoogleTest's parameter interface, so that a TEST_P body can call
// both write() and GetParam().
class BadSceneFiles : public SceneFiles, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneFiles, AreRefusedWithOneMessageAndLeaveNothingBehind) {
    write("bad.json", GetParam().text);
    if (GetParam().templ) write("templates/pair.json", GetParam().templ);
    // Counted before the load, so that objects created before the error was found would show up in
    // the comparison at the end.
    size_t before = world.activeScene().objectCount();
    try {
        SceneLoader(world).loadFile("bad.json");
        // FAIL returns from the test at once, so a scene that loads by mistake does not reach the
        // count check.
        FAIL() << "loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(describeDataError(e), GetParam().expected);
    }
    EXPECT_EQ(world.activeScene().objectCount(), before);
}

// Some rows sit on a boundary. 1e39 fits a double but not a float, whose limit is about 3.4e38, so
// it is refused with a path; 1e400 exceeds a double too and fails during parsing, with line and
// column. 4294967296 is 2 to the power 32, one step past what 32 bits hold. With two unknown keys,
// "zeta" is reported because it is written first, although "alpha" sorts before it. An error
// inside a template names the template's file and a path from /root, not the scene that uses it.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadSceneFiles,
    ::testing::Values(
        BadScene{"malformed", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}",
                 "bad.json:2:17: malformed JSON: syntax error while parsing object key - unexpected ','; expected "
                 "string literal"},
        BadScene{"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "bad.json:/objects/0/components/0/type: unknown component type \"Nope\""},
        BadScene{"unknown field", R"({"objects": [{"components": [{"type": "Sample", "fields": {"cnt": 1}}]}]})",
                 "bad.json:/objects/0/components/0/fields/cnt: unknown field \"cnt\" of Sample"},
        BadScene{"wrong type", R"({"objects": [{"components": [{"type": "Sample", "fields": {"count": "3"}}]}]})",
                 "bad.json:/objects/0/components/0/fields/count: expected a whole number, found text"},
        BadScene{
            "dangling reference",
            R"({"objects": [{"children": [{"components": [{"type": "Sample", "fields": {"partner": {"ref": "ghost"}}}]}]}]})",
            "bad.json:/objects/0/children/0/components/0/fields/partner: the reference \"ghost\" resolves to nothing "
            "(expected an object)"},
        BadScene{"unknown key", R"({"objects": [{"nmae": "A"}]})", "bad.json:/objects/0/nmae: unknown key \"nmae\""},
        BadScene{"float too large", R"({"objects": [{"components": [{"type": "Sample", "fields": {"speed": 1e39}}]}]})",
                 "bad.json:/objects/0/components/0/fields/speed: the number 1e+39 is too large"},
        BadScene{"vector too large", R"({"objects": [{"position": [0, -1e39, 0]}]})",
                 "bad.json:/objects/0/position: the number -1e+39 is too large"},
        BadScene{"number beyond a double", "{\"objects\": [\n  {\"position\": [0, 1e400, 0]}]}",
                 "bad.json:2:20: number out of range: 1e400"},
        BadScene{"whole number too large",
                 R"({"objects": [{"components": [{"type": "Sample", "fields": {"count": 4294967296}}]}]})",
                 "bad.json:/objects/0/components/0/fields/count: expected a whole number from -2147483648 to "
                 "2147483647, found 4294967296"},
        BadScene{"missing template", R"({"objects": [{"template": "templates/none.json"}]})",
                 "bad.json:/objects/0/template: cannot open the file (template templates/none.json)"},
        BadScene{"two unknown keys", R"({"objects": [{"zeta": 1, "name": "A", "alpha": 2}]})",
                 "bad.json:/objects/0/zeta: unknown key \"zeta\""},
        BadScene{"fields on a plain object", R"({"objects": [{"name": "A", "fields": {}}]})",
                 "bad.json:/objects/0/fields: unknown key \"fields\""},
        BadScene{"unknown key on a component", R"({"objects": [{"components": [{"type": "Sample", "feilds": {}}]}]})",
                 "bad.json:/objects/0/components/0/feilds: unknown key \"feilds\""},
        BadScene{"children on a template instance",
                 R"({"objects": [{"template": "templates/pair.json", "children": []}]})",
                 "bad.json:/objects/0/children: unknown key \"children\" on a template instance", kPairTemplate},
        BadScene{"override of an id the template lacks",
                 R"({"objects": [{"template": "templates/pair.json", "overrides": {"outer": {"name": "B"}}}]})",
                 "bad.json:/objects/0/overrides/outer: the template templates/pair.json has no object with id "
                 "\"outer\"",
                 kPairTemplate},
        BadScene{"unknown key in an override",
                 R"({"objects": [{"template": "templates/pair.json", "overrides": {"inner": {"components": []}}}]})",
                 "bad.json:/objects/0/overrides/inner/components: unknown key \"components\"", kPairTemplate},
        BadScene{"wrong type in an override",
                 R"({"objects": [{"template": "templates/pair.json",
                     "overrides": {"inner": {"fields": {"Sample": {"flag": 1}}}}}]})",
                 "bad.json:/objects/0/overrides/inner/fields/Sample/flag: expected true or false, found a whole number",
                 kPairTemplate},
        BadScene{"fault inside a template",
                 R"({"objects": [{"name": "Holder", "children": [{"template": "templates/pair.json"}]}]})",
                 "templates/pair.json:/root/children/0/components/0/fields/count: expected a whole number, found text",
                 R"({"root": {"id": "top", "children": [{"id": "inner",
                     "components": [{"type": "Sample", "fields": {"count": "3"}}]}]}})"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "float too
        // large" becomes "float_too_large".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(SceneFiles, BuildIndexReloadsTheSceneFileAfresh) {
    write("one.json", R"({"objects": [{"name": "First"}]})");
    write("build_index.json", R"({"scenes": ["one.json"]})");
    BuildIndex index = BuildIndex::fromFile();
    // The world is given the address of index, so index has to stay alive while scenes are loaded
    // through it.
    world.setSceneSource(&index);
    world.loadSceneNow(0);
    EXPECT_NE(world.find("First"), nullptr);
    // Rewrites the file without clearing the file cache: the reload itself has to notice the new
    // text.
    write("one.json", R"({"objects": [{"name": "Second"}]})");
    world.loadScene(0);
    // loadScene is followed by a frame before the result is checked, whereas loadSceneNow is
    // checked right after the call.
    world.runFrame();
    EXPECT_EQ(world.find("First"), nullptr);
    EXPECT_NE(world.find("Second"), nullptr);
    // A broken file leaves the running scene as it was.
    write("one.json", R"({"objects": [{"name": 3}]})");
    // The name is a number where text is expected, so the load throws.
    EXPECT_THROW(world.loadSceneNow(0), DataError);
    EXPECT_NE(world.find("Second"), nullptr);
    // Each text of the file loads as written, whatever was loaded before it.
    const std::pair<const char*, const char*> texts[] = {
        {R"({"objects": [{"name": "Second"}]})", "Second"},
        {R"({"objects": [{"name": "Second"}]})", "Second"},
        {R"({"objects": [{"name": "First"}]})", "First"},
        {"{\"objects\": [\n  {\"name\": \"A\",,}\n]}",
         "one.json:2:17: malformed JSON: syntax error while parsing object key - unexpected ','; expected string "
         "literal"},
        {R"({"objects": [{"name": "First"}]})", "First"},
    };
    // The rows run through an unchanged text, a changed one, a broken one and then the text from
    // before the broken one, all under one file name. For a good row, expected is the object's
    // name; for the broken row, it is the whole message.
    for (const auto& [text, expected] : texts) {
        write("one.json", text);
        try {
            world.loadSceneNow(0);
            // A count of 1 shows that the new scene replaced the old one and was not added to it.
            ASSERT_EQ(world.activeScene().objectCount(), 1u) << text;
            EXPECT_NE(world.find(expected), nullptr) << text;
        } catch (const DataError& e) {
            // A good text that threw would fail here too, since its expected value is an object
            // name and not a message.
            EXPECT_EQ(describeDataError(e), expected);
            // The row before the broken one loaded "First", so that is the scene that must still
            // be running.
            EXPECT_NE(world.find("First"), nullptr) << "the running scene stays";
        }
    }
}

}  // namespace
