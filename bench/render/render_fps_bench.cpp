// Frames per second of the window renderer for a level-sized scene: 3,000 boxes in 8
// materials along a three-lane track, a light, a sky and fog, seen from a chase camera that
// moves down the track. Prints one line: fps, draw calls and instances of the last frame.
//
//   render_fps_bench [--frames N] [--width W] [--height H] [--quality 0..3] [--screenshot FILE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"
#include "engine/window/window_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// Moves the camera down the track and notes when the measured frames start and end.
class ChaseAndTime : public engine::Component {
public:
    int warmupFrames = 20;
    int frame = 0;
    Clock::time_point started, ended;
    void update() override {
        transform().setPosition({0, 6, -12 + 20.0f * static_cast<float>(world().time().gameTime())});
        if (++frame == warmupFrames) started = Clock::now();
        ended = Clock::now();
    }
};

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, width = 540, height = 960, quality = 3;
    std::string screenshot;
    for (int i = 1; i + 1 < argc; i += 2) {
        int value = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--screenshot")) screenshot = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames")) frames = value;
        else if (!std::strcmp(argv[i], "--width")) width = value;
        else if (!std::strcmp(argv[i], "--height")) height = value;
        else if (!std::strcmp(argv[i], "--quality")) quality = value;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (frames <= 30) {
        std::fprintf(stderr, "--frames must be more than 30\n");
        return 2;
    }
    using namespace engine;
    World world;
    QualitySettings::setQualityLevel(quality);
    auto sky = std::make_shared<Material>();
    sky->setColor({0.24f, 0.55f, 0.9f, 1});
    sky->setSecondColor({0.8f, 0.9f, 1, 1});
    RenderSettings::setSkybox(sky);
    RenderSettings::setFog(true);

    GameObject& sun = world.createObject("sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>();
    GameObject& eye = world.createObject("camera");
    eye.transform().setEulerAngles({20, 0, 0});
    eye.addComponent<Camera>();
    auto& timer = eye.addComponent<ChaseAndTime>();

    std::vector<MaterialPtr> materials;
    for (int m = 0; m < 8; ++m) {
        auto material = std::make_shared<Material>();
        material->setColor({0.3f + 0.08f * m, 0.8f - 0.07f * m, 0.4f, 1});
        material->setSecondColor({0.1f, 0.1f, 0.1f, 1});
        material->setMainTexture(static_cast<TextureKind>(m % kTextureKindCount));
        materials.push_back(material);
    }
    for (int i = 0; i < 3000; ++i) {
        GameObject& box = world.createObject("box");
        float lane = static_cast<float>(i % 6) * 2.5f - 6.25f;
        box.transform().setPosition({lane, 0.5f, static_cast<float>(i / 6) * 2.0f});
        box.addComponent<MeshRenderer>().sharedMaterial = materials[static_cast<size_t>(i % 8)];
    }

    WindowOptions options;
    options.width = width;
    options.height = height;
    options.frames = frames;
    options.vsync = false;
    options.screenshotPath = screenshot;
    if (runWindowed(world, options) != 0) return 1;
    double seconds = std::chrono::duration<double>(timer.ended - timer.started).count();
    double fps = (frames - timer.warmupFrames) / seconds;
    std::printf("fps %.1f draw_calls %d instances %d\n", fps, RenderStats::lastFrame().drawCalls,
                RenderStats::lastFrame().instancesDrawn);
    return 0;
}
