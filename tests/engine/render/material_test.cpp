/*
 * Checks loading materials from JSON files and how renderers share or copy them. The file tests
 * write small files into a folder of their own and load them by absolute path. Loaded materials
 * are cached by path for the whole process, so the cache is cleared around each of these tests.
 * The last test loads the real asset folder, and so depends on those files being found.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// Writes material files into a fresh temporary folder; paths are absolute, which the asset
// loader passes through.
class MaterialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops materials loaded by earlier tests, so each load here reads its file.
        Material::clearAssetCache();
        // The process id keeps runs of the suite from other checkouts on the same machine out of it.
        folder_ =
            std::filesystem::temp_directory_path() / ("brannock-materials-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // Cached entries would otherwise outlive the files they were read from.
        Material::clearAssetCache();
        std::filesystem::remove_all(folder_);
    }
    // Returns the full path, which is both what loadAsset() takes and what error messages must
    // contain. The stream is closed before the return, so the text is complete on disk.
    std::string write(const std::string& name, const std::string& text) {
        auto path = folder_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::filesystem::path folder_;
};

TEST_F(MaterialFiles, ReadsEveryFieldAndSharesOneObjectPerPath) {
    // Colours are given in both accepted forms, hex text and a list of numbers. Neither names an
    // alpha, and both come out with alpha 1.
    std::string path = write("road.json", R"({"color": "#FF0000", "secondColor": [0, 0, 1],
        "mainTexture": "stripes", "mainTextureOffset": [0.25, 0.5], "mainTextureScale": [2, 3]})");
    MaterialPtr road = Material::loadAsset(path);
    EXPECT_EQ(road->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(road->secondColor(), Color(0, 0, 1, 1));
    EXPECT_EQ(road->mainTexture(), TextureKind::Stripes);
    EXPECT_EQ(road->mainTextureOffset(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(road->mainTextureScale(), Vector2(2, 3));
    EXPECT_EQ(road->assetPath(), path);

    // The same path gives the same object, not an equal copy. The green set next is therefore seen
    // by the following load, although the file still says red.
    EXPECT_EQ(Material::loadAsset(path).get(), road.get());
    road->setColor(Color(0, 1, 0, 1));
    EXPECT_EQ(Material::loadAsset(path)->color(), Color(0, 1, 0, 1));
}

TEST_F(MaterialFiles, BadFilesGiveAnErrorNamingTheFileAndField) {
    struct Case {
        const char* file;
        const char* text;  // nullptr: the file is not written
        const char* expectedInMessage;
    };
    // The cases go from outside in: no file, text that is not JSON, JSON of the wrong shape, an
    // unknown field, then bad values in known fields.
    const Case cases[] = {
        {"missing.json", nullptr, "cannot open"},
        {"broken.json", "{\"color\": ", "not valid JSON"},
        {"list.json", "[1, 2]", "object of fields"},
        {"typo.json", R"({"colour": "#fff"})", "unknown material field \"colour\""},
        {"badcolour.json", R"({"color": "#GG0000"})", "is not a colour"},
        {"badtexture.json", R"({"mainTexture": "marble"})", "unknown value \"marble\""},
        {"texturenumber.json", R"({"mainTexture": 9})", "no such texture kind"},
        {"offset.json", R"({"mainTextureOffset": "left"})", "mainTextureOffset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A null text leaves the file unwritten but still builds its path, so the error can be
        // checked for it.
        std::string path = c.text ? write(c.file, c.text) : (folder_ / c.file).string();
        try {
            Material::loadAsset(path);
            // Reached only when loading did not throw. Without it, a bad file that loads would
            // pass unnoticed.
            ADD_FAILURE() << "loaded a bad material";
        } catch (const DataError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            // The error keeps its message and the place in the data apart, and the expected words
            // may be in either, so the two are joined for the search. The path must be in the
            // message itself.
            EXPECT_NE((message + " at " + e.where()).find(c.expectedInMessage), std::string::npos)
                << message << " at " << e.where();
        }
    }
}

TEST_F(MaterialFiles, RendererMaterialIsAPrivateCopyMadeOnFirstUse) {
    MaterialPtr shared = Material::loadAsset(write("water.json", R"({"color": "#0000FF", "mainTexture": "waves"})"));
    World world;
    auto& first = world.createObject("first").addComponent<MeshRenderer>();
    auto& second = world.createObject("second").addComponent<MeshRenderer>();
    first.sharedMaterial = second.sharedMaterial = shared;

    EXPECT_FALSE(first.hasOwnMaterial());
    // Merely asking what is drawn makes no copy; the renderer still draws with the shared
    // material.
    EXPECT_EQ(first.drawnMaterial(), shared.get());

    // The first call to material() copies the shared one. Later calls return that same copy, so
    // references to it stay useful.
    Material& own = first.material();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(&first.material(), &own) << "the copy is made once";
    EXPECT_EQ(own.mainTexture(), TextureKind::Waves);
    EXPECT_EQ(own.assetPath(), "") << "a copy is no asset";

    // From here on changes go to the copy. The shared material keeps its blue and zero offset, and
    // the second renderer, which never asked for a copy, still shows them.
    own.setMainTextureOffset({0, 0.5f});
    first.setColor(Color(1, 1, 0, 1));
    EXPECT_EQ(first.drawnMaterial(), &own);
    EXPECT_EQ(first.color(), Color(1, 1, 0, 1));
    EXPECT_EQ(shared->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(second.color(), Color(0, 0, 1, 1));
    // Making a copy does not replace the shared pointer, which still names the original asset.
    EXPECT_EQ(first.sharedMaterial, shared);

    // Recolouring the shared asset no longer reaches the object with its own copy.
    shared->setColor(Color(0, 0, 0, 1));
    EXPECT_EQ(second.color(), Color(0, 0, 0, 1));
    EXPECT_EQ(first.color(), Color(1, 1, 0, 1));
}

TEST(MaterialAssets, DesignerMaterialsInTheAssetFolderAllLoad) {
    // Forces every file to be read and checked again instead of being served from the cache.
    Material::clearAssetCache();
    const char* names[] = {"road",  "road_border", "water",    "water_border", "bike_track",       "snow",
                           "grass", "sky_day",     "sky_dusk", "sky_snow",     "billboard_panels", "shooter"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A relative path, unlike those above, so the loader has to find it in the asset folder.
        // Catching the throw for each name lets one run report every broken file.
        EXPECT_NO_THROW(Material::loadAsset(std::string("materials/") + name + ".json"));
    }
    EXPECT_EQ(Material::loadAsset("materials/billboard_panels.json")->mainTexture(), TextureKind::Panels);
}

}  // namespace
}  // namespace engine
