// Frames per second of the window renderer for a level-sized scene: 3,000 boxes in 8
// materials along a three-lane track, a light, a sky and fog, seen from a chase camera that
// moves down the track, under a HUD of 40 widgets (labels, buttons, images with fills, a
// slider). Prints one line: fps, then the last frame's 3D draw calls, UI draw calls and instances,
// then per measured frame the page faults (memory the process had to map afresh) and the main
// thread's processor time in milliseconds (the part of a frame that no other thread takes on;
// steadier than the frame rate on a busy machine).
//
//   render_fps_bench [--frames N] [--width W] [--height H] [--quality 0..3] [--widgets 0..40]
//                    [--screenshot FILE]
// With --screenshot the camera moves a fixed step per frame instead of with the clock, so that
// two builds' pictures of the same frame count show the same view.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <time.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_host.h"

namespace {

using Clock = std::chrono::steady_clock;

double mainThreadMillisecondsSoFar() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long pageFaultsSoFar() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Moves the camera down the track and notes when the measured frames start and end.
class ChaseAndTime : public engine::Component {
public:
    int warmupFrames = 20;
    int frame = 0;
    bool stepPerFrame = false;  // 20 units a second at 60 frames a second, whatever the frame rate
    Clock::time_point started, ended;
    long faultsAtStart = 0, faultsAtEnd = 0;
    double cpuAtStart = 0, cpuAtEnd = 0;  // main thread, milliseconds
    void update() override {
        float travelled = stepPerFrame ? static_cast<float>(frame) * 20.0f / 60.0f
                                       : 20.0f * static_cast<float>(world().time().gameTime());
        transform().setPosition({0, 6, -12 + travelled});
        if (++frame == warmupFrames) {
            started = Clock::now();
            faultsAtStart = pageFaultsSoFar();
            cpuAtStart = mainThreadMillisecondsSoFar();
        }
        ended = Clock::now();
        faultsAtEnd = pageFaultsSoFar();
        cpuAtEnd = mainThreadMillisecondsSoFar();
    }
};

engine::GameObject& widget(engine::World& world, engine::GameObject& parent, const std::string& name,
                           engine::Vector2 topLeft, engine::Vector2 size) {
    engine::GameObject& object = world.createObject(name, &parent);
    auto& rect = object.addComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = topLeft;
    rect.sizeDelta = size;
    return object;
}

// A race HUD's worth of widgets on one canvas: score and status labels, a row of form buttons with
// captions, panels, progress bars and a round timer, and a volume slider. `count` of them.
void addHud(engine::World& world, int count) {
    using namespace engine;
    if (count <= 0) return;
    GameObject& canvas = world.createObject("hud");
    canvas.addComponent<Canvas>();
    int made = 0;  // the canvas is not counted
    auto more = [&] { return made++ < count; };
    for (int i = 0; i < 4 && more(); ++i) {
        auto& panel = widget(world, canvas, "panel", {10.0f + 132 * i, 10}, {122, 70}).addComponent<Image>();
        panel.color = {0, 0, 0, 0.45f};
    }
    for (int i = 0; i < 8 && more(); ++i) {
        Vector2 topLeft{14.0f + 132 * static_cast<float>(i / 2), 14.0f + 30 * static_cast<float>(i % 2)};
        auto& label = widget(world, canvas, "stat", topLeft, {114, 28}).addComponent<Label>();
        label.text = i % 2 ? "Lap 2/3" : "<b>1,250</b> m";
        label.richText = true;
        label.fontSize = 18;
    }
    for (int i = 0; i < 8 && more(); ++i) {
        GameObject& object = widget(world, canvas, "form", {14.0f + 65 * i, 840}, {58, 58});
        object.addComponent<Image>().color = {0.2f, 0.5f + 0.05f * i, 0.9f, 1};
        object.addComponent<Button>().interactable = i != 3;
        if (more()) {
            auto& caption = widget(world, object, "caption", {0, 0}, {58, 58}).addComponent<Label>();
            caption.text = std::to_string(i + 1);
            caption.fontSize = 28;
        }
    }
    for (int i = 0; i < 3 && more(); ++i) {
        auto& bar = widget(world, canvas, "progress", {20, 100.0f + 30 * i}, {500, 18}).addComponent<Image>();
        bar.color = {1, 0.8f, 0.2f, 1};
        bar.setFillAmount(0.3f + 0.2f * i);
    }
    if (more()) {
        auto& timer = widget(world, canvas, "timer", {440, 200}, {80, 80}).addComponent<Image>();
        timer.fillMethod = FillMethod::Radial360;
        timer.setFillAmount(0.65f);
    }
    if (more())
        widget(world, canvas, "volume", {20, 790}, {500, 24}).addComponent<Slider>().setValueWithoutNotify(0.7f);
    for (int row = 0; more(); ++row) {
        auto& note =
            widget(world, canvas, "note", {20, 300.0f + 30 * static_cast<float>(row)}, {500, 24}).addComponent<Label>();
        note.text = "Boost ready";
        note.fontSize = 20;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, width = 540, height = 960, quality = 3, widgets = 40;
    std::string screenshot;
    for (int i = 1; i + 1 < argc; i += 2) {
        int value = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--screenshot"))
            screenshot = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames"))
            frames = value;
        else if (!std::strcmp(argv[i], "--width"))
            width = value;
        else if (!std::strcmp(argv[i], "--height"))
            height = value;
        else if (!std::strcmp(argv[i], "--quality"))
            quality = value;
        else if (!std::strcmp(argv[i], "--widgets"))
            widgets = value;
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
    timer.stepPerFrame = !screenshot.empty();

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

    addHud(world, widgets);

    WindowOptions options;
    options.width = width;
    options.height = height;
    options.frames = frames;
    options.vsync = false;
    options.screenshotPath = screenshot;
    int result = runWindowed(world, options);
    UiSystem::release(world);
    if (result != 0) return 1;
    double seconds = std::chrono::duration<double>(timer.ended - timer.started).count();
    double fps = (frames - timer.warmupFrames) / seconds;
    const RenderStats& stats = RenderStats::lastFrame();
    int measured = frames - timer.warmupFrames;
    double faultsPerFrame = static_cast<double>(timer.faultsAtEnd - timer.faultsAtStart) / measured;
    double cpuPerFrame = (timer.cpuAtEnd - timer.cpuAtStart) / measured;
    std::printf("fps %.1f draw_calls %d ui_draw_calls %d instances %d page_faults_per_frame %.0f main_thread_ms %.2f\n",
                fps, stats.drawCalls, stats.uiDrawCalls, stats.instancesDrawn, faultsPerFrame, cpuPerFrame);
    return 0;
}
