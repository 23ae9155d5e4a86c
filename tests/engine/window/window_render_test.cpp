#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"
#include "engine/window/window_host.h"
#include "tests/engine/window/virtual_display.h"
#include "tests/engine/window/window_capture.h"

namespace engine {
namespace {

struct Pixel {
    int r, g, b;
};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    Pixel at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

::testing::AssertionResult near(Pixel actual, Color expected, int tolerance = 6) {
    int want[3] = {static_cast<int>(std::lround(expected.r * 255)), static_cast<int>(std::lround(expected.g * 255)),
                   static_cast<int>(std::lround(expected.b * 255))};
    int got[3] = {actual.r, actual.g, actual.b};
    for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - want[c]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << got[0] << ", " << got[1] << ", " << got[2] << ") expected (" << want[0] << ", "
                   << want[1] << ", " << want[2] << ")";
    return ::testing::AssertionSuccess();
}

// A world with a camera at z = -10 looking along +z, unlit-looking surfaces (white ambient, no
// light) so a material's colour is the pixel's colour, no sky and no fog.
class WindowRender : public ::testing::Test {
protected:
    static constexpr int kWidth = 160, kHeight = 200;

    void SetUp() override {
        const std::string& problem = testing::virtualDisplayProblem();
        if (problem.rfind("Xvfb is not installed", 0) == 0) GTEST_SKIP() << problem;
        ASSERT_EQ(problem, "");
        RenderSettings::reset();
        RenderSettings::setAmbientLight(Color::white());
        QualitySettings::setQualityLevel(3);
        world_ = std::make_unique<World>();
        GameObject& eye = world_->createObject("camera");
        eye.transform().setPosition({0, 0, -10});
        camera_ = &eye.addComponent<Camera>();
        camera_->clearColor = Color::black();
    }
    void TearDown() override {
        RenderSettings::reset();
        QualitySettings::setQualityLevel(3);
    }

    MeshRenderer& box(const std::string& name, Vector3 position, Color color, Vector3 scale = Vector3::one()) {
        GameObject& object = world_->createObject(name);
        object.transform().setPosition(position);
        object.transform().setLocalScale(scale);
        auto& renderer = object.addComponent<MeshRenderer>();
        auto material = std::make_shared<Material>();
        material->setColor(color);
        renderer.sharedMaterial = material;
        return renderer;
    }

    // Runs a few frames in a window and reads back the last one from its screenshot.
    Image render(int frames = 2, const std::string& message = {}, int expectedResult = 0) {
        Image image;
        if (auto capture = engine::testing::captureWindow(*world_, kWidth, kHeight, frames, message, expectedResult)) {
            image.width = capture->width;
            image.height = capture->height;
            image.rgba = std::move(capture->rgba);
        } else {
            image.width = kWidth;  // a blank picture, so the checks fail rather than crash
            image.height = kHeight;
            image.rgba.assign(kWidth * kHeight * 4, 0);
        }
        return image;
    }

    // Where the camera puts a world point, in screenshot pixels (top row first).
    std::pair<int, int> pixelOf(const Image& image, Vector3 world) const {
        Vector3 v = camera_->worldToViewportPoint(world, static_cast<float>(image.width) / image.height);
        return {static_cast<int>(v.x * image.width), static_cast<int>((1 - v.y) * image.height)};
    }

    std::unique_ptr<World> world_;
    Camera* camera_ = nullptr;
};

TEST_F(WindowRender, EachBoxShowsItsColourWhereTheCameraPutsIt) {
    struct Case {
        Vector3 position;
        Color color;
    };
    const Case cases[] = {
        {{-2, 0, 0}, {1, 0, 0, 1}},  // left of centre
        {{2, 0, 0}, {0, 1, 0, 1}},   // right
        {{0, 3, 0}, {0, 0, 1, 1}},   // above
        {{0, -3, 2}, {1, 1, 0, 1}},  // below and further away
    };
    for (const Case& c : cases) box("box", c.position, c.color);
    Image image = render();
    ASSERT_EQ(image.width, kWidth);
    for (const Case& c : cases) {
        auto [x, y] = pixelOf(image, c.position);
        SCOPED_TRACE(::testing::Message() << "box at pixel " << x << ", " << y);
        EXPECT_TRUE(near(image.at(x, y), c.color));
    }
    auto [cx, cy] = pixelOf(image, {0, 0, 0});
    EXPECT_TRUE(near(image.at(cx, cy), Color::black())) << "nothing at the centre";
    EXPECT_EQ(RenderStats::lastFrame().instancesDrawn, 4);
}

// Counts its frames; stops the world with a reason on frame `stopAt` (0: never).
class FrameCounter : public Component {
public:
    int frames = 0;
    int stopAt = 0;
    void update() override {
        if (++frames == stopAt) world().stop("level Level07 could not be built");
    }
};

TEST_F(WindowRender, AMessageIsShownInsteadOfTheWorldWhenDataIsRefusedOrTheGameStops) {
    box("wall", {0, 0, 0}, {1, 0, 0, 1}, {40, 40, 1});  // red from edge to edge
    auto& counter = world_->createObject("counter").addComponent<FrameCounter>();
    auto shows = [&](const Image& image) {
        ASSERT_EQ(image.width, kWidth);
        Pixel centre = image.at(kWidth / 2, kHeight / 2);
        EXPECT_LT(centre.r, 40) << "the red world shows through";
        int bright = 0;  // the message's letters, at the top left
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < kWidth; ++x) bright += image.at(x, y).g > 150 ? 1 : 0;
        EXPECT_GT(bright, 20) << "no text";
    };
    struct Case {
        const char* what;
        std::string message;
        int stopAt;
        int result;     // what the window run returns
        int framesRun;  // of the world
    };
    const Case cases[] = {
        {"refused at start", "The game data was refused:\nlevels/level_07.json: cannot open the file", 0, 0, 0},
        {"stopped on its third frame", "", 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        counter.frames = 0;
        counter.stopAt = c.stopAt;
        shows(render(6, c.message, c.result));
        EXPECT_EQ(counter.frames, c.framesRun);
    }
}

// On the last frame of a run: switches one object off, recolours another and moves a third.
class LastFrameChanges : public Component {
public:
    GameObject* switchOff = nullptr;
    MeshRenderer* recolour = nullptr;
    Transform* move = nullptr;
    Vector3 moveTo;
    int frames = 0;
    void update() override {
        if (++frames < 3) return;
        switchOff->setActive(false);
        recolour->setColor({1, 0, 1, 1});
        move->setPosition(moveTo);
    }
};

TEST_F(WindowRender, ChangesBetweenFramesOfOneRunShowOnTheNextFrame) {
    // Drawing reuses its batches and instance buffer from frame to frame; nothing of an earlier
    // frame may linger in them.
    MeshRenderer& off = box("off", {-2, 0, 0}, {1, 0, 0, 1});
    MeshRenderer& recoloured = box("recoloured", {2, 0, 0}, {0, 1, 0, 1});
    MeshRenderer& moved = box("moved", {0, 3, 0}, {0, 0, 1, 1});
    auto& changes = world_->createObject("changes").addComponent<LastFrameChanges>();
    changes.switchOff = &off.gameObject();
    changes.recolour = &recoloured;
    changes.move = &moved.transform();
    changes.moveTo = {0, -3, 0};

    Image image = render(3);
    ASSERT_EQ(image.width, kWidth);
    auto [ox, oy] = pixelOf(image, {-2, 0, 0});
    auto [rx, ry] = pixelOf(image, {2, 0, 0});
    auto [fromX, fromY] = pixelOf(image, {0, 3, 0});
    auto [toX, toY] = pixelOf(image, {0, -3, 0});
    EXPECT_TRUE(near(image.at(ox, oy), Color::black())) << "switched off on the last frame";
    EXPECT_TRUE(near(image.at(rx, ry), {1, 0, 1, 1})) << "recoloured on the last frame";
    EXPECT_TRUE(near(image.at(fromX, fromY), Color::black())) << "moved away from here";
    EXPECT_TRUE(near(image.at(toX, toY), {0, 0, 1, 1})) << "moved to here";
    EXPECT_EQ(RenderStats::lastFrame().instancesDrawn, 2);
}

TEST_F(WindowRender, ClosedShapesShowTheirLitFrontWhateverTheirScaleAndTurn) {
    // Lit from the camera with no ambient light: a face towards the camera shows its full
    // colour, the inside of the far side (what shows when the wrong faces are skipped) is black.
    RenderSettings::setAmbientLight(Color::black());
    GameObject& sun = world_->createObject("sun");
    sun.addComponent<Light>();  // shines along +z, the camera's view
    struct Case {
        MeshKind mesh;
        Vector3 position, scale, euler;
    };
    const Case cases[] = {
        {MeshKind::Box, {-2, 2, 0}, {1, 1, 1}, {0, 0, 0}},
        {MeshKind::Box, {0, 2, 0}, {-1, 1, 1}, {0, 0, 0}},   // mirrored in x
        {MeshKind::Box, {2, 2, 0}, {1, 1, 1}, {0, 180, 0}},  // turned round
        {MeshKind::Sphere, {-2, -2, 0}, {1, 1, 1}, {0, 0, 0}},
        {MeshKind::Sphere, {0, -2, 0}, {-1, -1, -1}, {0, 0, 0}},  // mirrored through its centre
        {MeshKind::Sphere, {2, -2, 0}, {1, -1, 1}, {30, 0, 0}},   // mirrored in y and tipped
    };
    Color colour{1, 0.5f, 0, 1};
    for (const Case& c : cases) {
        MeshRenderer& renderer = box("shape", c.position, colour, c.scale);
        renderer.mesh = c.mesh;
        renderer.transform().setEulerAngles(c.euler);
    }
    Image image = render();
    for (const Case& c : cases) {
        auto [x, y] = pixelOf(image, c.position);
        SCOPED_TRACE(::testing::Message() << "shape at " << c.position.x << ", " << c.position.y);
        EXPECT_TRUE(near(image.at(x, y), colour, 12));
    }
}

TEST_F(WindowRender, ObjectsOutOfViewAreSkippedAndOnesAtTheEdgeStillShow) {
    // The view is 200 pixels high at 60 degrees: at distance 10 it reaches 5.77 up and down and
    // 4.62 to each side.
    box("straddling the right edge", {4.9f, 0, 0}, {1, 0, 0, 1}, {1, 1, 1});
    box("far off to the left", {-30, 0, 0}, {0, 1, 0, 1});
    box("behind the camera", {0, 0, -20}, {0, 0, 1, 1});
    box("in view", {0, 0, 0}, {1, 1, 0, 1});
    Image image = render();
    EXPECT_TRUE(near(image.at(kWidth - 1, kHeight / 2), {1, 0, 0, 1})) << "the visible part of the edge box";
    EXPECT_TRUE(near(image.at(kWidth / 2, kHeight / 2), {1, 1, 0, 1}));
    EXPECT_EQ(RenderStats::lastFrame().instancesDrawn, 2);
}

TEST_F(WindowRender, SkyGradientRunsFromTheTopColourToTheBottomColourBehindTheMeshes) {
    auto sky = std::make_shared<Material>();
    sky->setColor(Color(0.1f, 0.3f, 0.9f, 1));
    sky->setSecondColor(Color(0.9f, 0.6f, 0.2f, 1));
    RenderSettings::setSkybox(sky);
    // Half transparent: the 3D view draws it opaque, so the sky must not show through it either.
    box("in front of the sky", {-1.5f, -1.5f, 0}, {0, 1, 0, 0.5f});
    for (int level : {3, 0}) {  // smoothed at full size, and scaled up unsmoothed
        QualitySettings::setQualityLevel(level);
        Image image = render();
        auto [bx, by] = pixelOf(image, {-1.5f, -1.5f, 0});
        EXPECT_TRUE(near(image.at(bx, by), {0, 1, 0, 1})) << "the sky stays behind the box, level " << level;
        for (int x : {0, kWidth / 2, kWidth - 1}) {
            EXPECT_TRUE(near(image.at(x, 0), sky->color(), 8)) << "top, x " << x << ", level " << level;
            EXPECT_TRUE(near(image.at(x, kHeight - 1), sky->secondColor(), 8)) << "bottom, x " << x;
            EXPECT_TRUE(near(image.at(x, kHeight / 2), Color::lerp(sky->color(), sky->secondColor(), 0.5f), 8))
                << "middle, level " << level;
        }
    }
}

// A translucent material (the ghost racer's) lets what is behind it show through by its alpha;
// one behind an opaque box stays hidden, and over the empty view it still covers the background.
TEST_F(WindowRender, ATranslucentBoxIsBlendedOverWhatStandsBehindIt) {
    box("opaque wall", {0, 0, 3}, {1, 0, 0, 1}, {8, 8, 1});
    box("translucent in front", {-1.5f, 0, 0}, {0, 1, 0, 0.5f}).material().setTranslucent(true);
    box("translucent behind the wall", {1.5f, 0, 6}, {0, 0, 1, 0.5f}, {2, 2, 2}).material().setTranslucent(true);
    box("opaque in front", {1.5f, -2.5f, 0}, {1, 1, 0, 1});
    Image image = render();
    auto [fx, fy] = pixelOf(image, {-1.5f, 0, 0});
    EXPECT_TRUE(near(image.at(fx, fy), {0.5f, 0.5f, 0, 1}, 16)) << "half green over the red wall";
    auto [bx, by] = pixelOf(image, {1.5f, -2.5f, 0});
    EXPECT_TRUE(near(image.at(bx, by), {1, 1, 0, 1})) << "the opaque box in front";
    auto [wx, wy] = pixelOf(image, {1.5f, 0, 6});
    EXPECT_TRUE(near(image.at(wx, wy), {1, 0, 0, 1})) << "the wall hides what is behind it";
}

TEST_F(WindowRender, SwitchedOffObjectsAndDisabledRenderersAreNotDrawn) {
    MeshRenderer& off = box("off", {-2, 0, 0}, {1, 0, 0, 1});
    MeshRenderer& disabled = box("disabled", {2, 0, 0}, {0, 1, 0, 1});
    box("kept", {0, 3, 0}, {0, 0, 1, 1});
    off.gameObject().setActive(false);
    disabled.setEnabled(false);
    Image image = render();
    auto [lx, ly] = pixelOf(image, {-2, 0, 0});
    auto [rx, ry] = pixelOf(image, {2, 0, 0});
    auto [ux, uy] = pixelOf(image, {0, 3, 0});
    EXPECT_TRUE(near(image.at(lx, ly), Color::black()));
    EXPECT_TRUE(near(image.at(rx, ry), Color::black()));
    EXPECT_TRUE(near(image.at(ux, uy), {0, 0, 1, 1}));
}

TEST_F(WindowRender, TextureOffsetMovesThePattern) {
    // Stripes light the left half of each tile: colour on the left, second colour on the right.
    MeshRenderer& wall = box("wall", {0, 0, 0}, {1, 0, 0, 1}, {4, 4, 0.1f});
    Material& material = wall.material();
    material.setMainTexture(TextureKind::Stripes);
    material.setSecondColor({0, 0, 1, 1});
    Image before = render();
    auto [leftX, leftY] = pixelOf(before, {-1, 0, -0.05f});
    auto [rightX, rightY] = pixelOf(before, {1, 0, -0.05f});
    EXPECT_TRUE(near(before.at(leftX, leftY), {1, 0, 0, 1}));
    EXPECT_TRUE(near(before.at(rightX, rightY), {0, 0, 1, 1}));

    material.setMainTextureOffset({0.5f, 0});
    Image after = render();
    EXPECT_TRUE(near(after.at(leftX, leftY), {0, 0, 1, 1}));
    EXPECT_TRUE(near(after.at(rightX, rightY), {1, 0, 0, 1}));
}

// A lane is one colour across, with lines in the second colour along both edges: no half-and-
// half seam down the middle of a lane.
TEST_F(WindowRender, ALaneSurfaceIsOneColourAcrossWithLinesAlongItsEdges) {
    MeshRenderer& lane = box("lane", {0, 0, 0}, {0.3f, 0.3f, 0.3f, 1}, {4, 4, 0.1f});
    lane.material().setMainTexture(TextureKind::Lane);
    lane.material().setSecondColor(Color::white());
    Image image = render();
    ASSERT_EQ(image.width, kWidth);
    struct Case {
        float x;
        Color expected;
    };
    const Case cases[] = {
        {-1, {0.3f, 0.3f, 0.3f, 1}}, {1, {0.3f, 0.3f, 0.3f, 1}}, {-1.95f, Color::white()}, {1.95f, Color::white()}};
    for (const Case& c : cases) {
        auto [x, y] = pixelOf(image, {c.x, -1, -0.05f});
        EXPECT_TRUE(near(image.at(x, y), c.expected, 12)) << "across at " << c.x;
    }
}

TEST_F(WindowRender, FogIsDrawnAtTheBestQualityAndDroppedAtTheFastest) {
    box("far", {0, 0, 100}, {1, 0, 0, 1}, {40, 40, 1});
    RenderSettings::setFog(true);
    RenderSettings::setFogColor({0.5f, 0.5f, 0.5f, 1});
    RenderSettings::setFogDistances(10, 50);
    struct Case {
        int level;
        Color expected;
    };
    const Case cases[] = {{3, {0.5f, 0.5f, 0.5f, 1}}, {0, {1, 0, 0, 1}}, {3, {0.5f, 0.5f, 0.5f, 1}}};
    for (const Case& c : cases) {
        QualitySettings::setQualityLevel(c.level);
        Image image = render();
        EXPECT_TRUE(near(image.at(kWidth / 2, kHeight / 2), c.expected)) << "level " << c.level;
    }
}

// Fog thickens with depth along the view, evenly across one surface that runs from near the
// camera to far beyond the fog's end: its near part keeps its colour, its far part is all fog.
TEST_F(WindowRender, FogThickensWithDepthAcrossOneLongSurface) {
    MeshRenderer& floor = box("floor", {0, -2, 91}, {1, 0, 0, 1}, {20, 1, 200});  // z from -9 to 191
    floor.mesh = MeshKind::Plane;
    RenderSettings::setFog(true);
    RenderSettings::setFogColor({0.5f, 0.5f, 0.5f, 1});
    RenderSettings::setFogDistances(10, 50);
    Image image = render();
    ASSERT_EQ(image.width, kWidth);
    struct Case {
        float depth;
        Color expected;
    };
    const Case cases[] = {
        {4, {1, 0, 0, 1}},                  // before the fog starts
        {20, {0.875f, 0.125f, 0.125f, 1}},  // a quarter of the way into it
        {160, {0.5f, 0.5f, 0.5f, 1}},       // past its end
    };
    for (const Case& c : cases) {
        auto [x, y] = pixelOf(image, {0, -2, c.depth - 10});
        EXPECT_TRUE(near(image.at(x, y), c.expected, 12)) << "at depth " << c.depth;
    }
}

// At the best quality the edge-smoothing pass blends the stair steps of a slanted edge into
// in-between shades, and leaves flat areas on either side of the edge untouched; at the fastest
// the view is only scaled up, so flat areas stay flat there too.
TEST_F(WindowRender, SlantedEdgesAreSmoothedAtTheBestQualityWhileFlatAreasKeepTheirColour) {
    box("slanted", {0, 0, 0}, {1, 0, 0, 1}, {3, 3, 1}).transform().setRotation(Quaternion::euler(0, 0, 20));
    Image image = render();
    ASSERT_EQ(image.width, kWidth);
    int blended = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Pixel p = image.at(x, y);
            if (p.r > 40 && p.r < 215 && p.g < 20 && p.b < 20) ++blended;
        }
    // A smoothed outline has in-between shades along most of its length; an unsmoothed one has
    // none at all.
    double outline = 0;
    const Vector3 corners[] = {{-1.5f, -1.5f, -0.5f}, {1.5f, -1.5f, -0.5f}, {1.5f, 1.5f, -0.5f}, {-1.5f, 1.5f, -0.5f}};
    for (int i = 0; i < 4; ++i) {
        Quaternion turn = Quaternion::euler(0, 0, 20);
        auto [x0, y0] = pixelOf(image, turn * corners[i]);
        auto [x1, y1] = pixelOf(image, turn * corners[(i + 1) % 4]);
        outline += std::hypot(x1 - x0, y1 - y0);
    }
    EXPECT_GT(blended, outline / 2) << "outline of " << outline << " pixels";
    auto [cx, cy] = pixelOf(image, {0, 0, 0});
    EXPECT_TRUE(near(image.at(cx, cy), {1, 0, 0, 1}, 2)) << "inside the square";
    EXPECT_TRUE(near(image.at(4, 4), Color::black(), 2)) << "far outside it";
}

TEST_F(WindowRender, ThousandsOfBoxesInEightMaterialsCostEightMeshDraws) {
    std::vector<MaterialPtr> materials;
    for (int m = 0; m < 8; ++m) {
        auto material = std::make_shared<Material>();
        material->setColor(Color(m / 8.0f, 0.5f, 1 - m / 8.0f, 1));
        material->setMainTexture(static_cast<TextureKind>(1 + m % 4));  // all patterned: 8 looks
        material->setSecondColor(Color(0, m / 8.0f, 0, 1));
        materials.push_back(material);
    }
    for (int i = 0; i < 3000; ++i) {
        GameObject& object = world_->createObject("box");
        object.transform().setPosition(
            {static_cast<float>(i % 60) - 30, static_cast<float>(i / 60 % 50) - 25, 80});  // all in view
        object.addComponent<MeshRenderer>().sharedMaterial = materials[static_cast<size_t>(i % 8)];
    }
    render();
    EXPECT_EQ(RenderStats::lastFrame().instancesDrawn, 3000);
    EXPECT_EQ(RenderStats::lastFrame().drawCalls, 8);
}

}  // namespace
}  // namespace engine
