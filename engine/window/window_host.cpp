/*
 * Runs a World in a desktop window through SDL and OpenGL 3.3. runWindowed puts a WindowHost on
 * the stack; open brings up video, window, context, drawing and ImGui's SDL backend in that order,
 * and run loops until the frame limit, a closed window or a quitting world ends it. Each turn
 * feeds SDL events to Input, the inspector flag and, where it is compiled in, the UI, then
 * advances the world, draws the overlay, saves a wanted screenshot, swaps and sleeps. Once there
 * is a message text, the world and its sound stand still and just the overlay goes on.
 */
#include "engine/window/window_host.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/audio/sdl/sdl_audio_output.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/input_state.h"
#include "engine/render/quality_settings.h"
#include "engine/window/drawing_startup.h"
#include "engine/window/freed_memory.h"
#include "engine/window/gl.h"
#include "engine/window/gl_renderer.h"
#include "engine/window/overlay_frame.h"
#include "engine/window/screenshot.h"

#if BRANNOCK_WINDOW_UI
#include "engine/ui/key_binding.h"
#include "engine/ui/ui_system.h"
#endif

namespace engine {
namespace {

std::optional<Key> keyOf(SDL_Keycode code) {
    // SDL's digit codes are consecutive, and Key's must be too from Digit1 to Digit8: SDLK_3 is
    // offset 2 and gives Digit1 + 2.
    if (code >= SDLK_1 && code <= SDLK_8) return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_1));
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_F1: return Key::F1;
        case SDLK_F12: return Key::F12;
        default: return std::nullopt;
    }
}

#if BRANNOCK_WINDOW_UI
// The key a KeyBinding names for an SDL key: Escape, Return (either Enter key), Space, the
// digits 1-8 and the letters a-z; nothing for the rest.
std::optional<int> uiKeyOf(SDL_Keycode code) {
    // digitKey takes the digit itself, not an offset, hence the 1 +: SDLK_5 gives digitKey(5).
    if (code >= SDLK_1 && code <= SDLK_8) return digitKey(1 + (code - SDLK_1));
    // SDL's letter codes are the lower-case ASCII characters, whether or not Shift is held, so the
    // code passes through unchanged.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<int>(code);
    switch (code) {
        case SDLK_ESCAPE: return kKeyEscape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return kKeyReturn;
        case SDLK_SPACE: return kKeySpace;
        default: return std::nullopt;
    }
}
#endif

// SDL, the window, the context and ImGui, closed in reverse order however the run ends.
class WindowHost {
public:
    // Each step is guarded by what open reached, so a host that failed halfway closes just what it
    // started. renderer_ is reset by hand because a member's own destructor runs after this body,
    // when the GL context would already be gone.
    ~WindowHost() {
        if (imguiPlatform_) ImGui_ImplSDL2_Shutdown();
        stopDrawing();
        renderer_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // On failure it returns at once and undoes nothing; the destructor does that from the members
    // set so far.
    bool open(const WindowOptions& options) {
        keepFreedMemoryForReuse();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no video");
        videoStarted_ = true;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the 3D view has its own depth buffer
        int width = std::max(1, options.width), height = std::max(1, options.height);
        SDL_Rect usable{};
        // When either side is too large, the window takes the whole usable area, not just the
        // shorter side: 1000 x 900 with 1366 x 728 usable opens at 1366 x 728.
        if (options.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
            (usable.w < width || usable.h < height)) {
            width = usable.w;
            height = usable.h;
        }
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return fail("no window");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return fail("no OpenGL 3.3 context");
        // The swap interval belongs to the current context, which SDL_GL_CreateContext has just
        // made current.
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

        renderer_ = startDrawing(GlslDialect::Desktop330);
        if (!renderer_) return false;
        // The backend works on the current ImGui context, which has to exist by now, so this
        // follows startDrawing.
        imguiPlatform_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
        return imguiPlatform_;
    }

    // Returns 0 after a closed window or a plain quit, and 1 when the final screenshot could not
    // be saved or the world stopped with a reason.
    int run(World& world, const WindowOptions& options) {
        // Lives only as long as this call, so whoever receives it through audioReady must not use
        // it after run returns. audioReady is called even when the output did not open.
        SdlAudioOutput audio;
        if (!audio.isOpen()) Log::warning("Window: sound is off (" + audio.error() + ")");
        if (options.audioReady) options.audioReady(audio);

        world.addSystem(renderer_.get());
        // The world outlives this host; without the removal on every way out it would keep a
        // pointer to a renderer that the destructor frees.
        struct Detach {
            World& world;
            FrameSystem* system;
            ~Detach() { world.removeSystem(system); }
        } detach{world, renderer_.get()};

        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        float framesPerSecond = 0;
        bool inspectorOpen = false;
        int result = 0;
        // The text shown instead of the game, once there is one.
        std::string message = options.message;
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            Input::beginFrame();
            bool screenshotRequested = false;
            if (!pollEvents(world, inspectorOpen, screenshotRequested, options.watchOnly)) break;

            Uint64 now = SDL_GetPerformanceCounter();
            // The first frame and long stalls (a dragged window) count as one normal frame.
            double elapsed = frame == 0 ? 1.0 / 60.0 : static_cast<double>(now - last) / ticksPerSecond;
            last = now;
            if (elapsed > 0.25) elapsed = 1.0 / 60.0;
            // A running average, nine parts old to one part new. It starts at 0 and climbs: at a
            // steady 60 frames a second it reads 6, then 11.4. A zero interval is skipped, as it
            // would divide by zero.
            if (elapsed > 0) framesPerSecond = framesPerSecond * 0.9f + 0.1f / static_cast<float>(elapsed);

            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(window_, &width, &height);
            renderer_->setDrawableSize(width, height);
            if (message.empty()) {
                auto seconds = static_cast<float>(elapsed);
                // frameSeconds may replace the measured step. Sound then advances by the delta the
                // world reports after its frame, while the frame rate figure stays with the
                // measured time.
                world.runFrame(options.frameSeconds ? options.frameSeconds(seconds) : seconds);
                audio.update(world.time().deltaTime());
            }
            drawOverlay(world, width, height, inspectorOpen, framesPerSecond, message);

            // Both captures come before the swap, after which the back buffer's contents are
            // undefined. With frames at 3, the last frame is index 2.
            bool lastFrame = options.frames >= 0 && frame == options.frames - 1;
            if (lastFrame && !options.screenshotPath.empty() &&
                !saveFramebufferPng(options.screenshotPath, width, height))
                result = 1;
            if (screenshotRequested) {
                std::string file = screenshotFileName(options.dataDirectory);
                if (saveFramebufferPng(file, width, height)) Log::write("Screenshot saved to " + file);
            }
            SDL_GL_SwapWindow(window_);
            pace(last, ticksPerSecond);
            // A stop with a reason keeps the window open to show it. From then on the message is
            // not empty, so the standing quit request no longer matters and the loop runs until
            // the window closes or the frames run out.
            if (message.empty() && world.quitRequested()) {
                if (world.stopReason().empty()) break;
                message = world.stopReason();
                result = 1;
            }
        }
        return result;
    }

private:
    bool fail(const char* what) {
        Log::warning(std::string("Window: ") + what + ": " + SDL_GetError());
        return false;
    }

    // False when the window was closed.
    bool pollEvents(World& world, bool& inspectorOpen, bool& screenshotRequested, bool watchOnly) {
        SDL_Event event;
        int width = 1, height = 1;
        // Mouse events come in window points, not drawable pixels, so the UI is given the window
        // size to match.
        SDL_GetWindowSize(window_, &width, &height);
        Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
        (void)world;
        (void)screen;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            // ImGui's wish for the pointer counts only while the inspector is open.
            bool imguiWantsPointer = inspectorOpen && ImGui::GetIO().WantCaptureMouse;
            if (event.type == SDL_QUIT) return false;
            // When only watching, the world gets no input: just the inspector and screenshot keys
            // work, besides closing the window.
            if (watchOnly) {
                if (event.type == SDL_KEYDOWN && !event.key.repeat) {
                    if (event.key.keysym.sym == SDLK_F1) inspectorOpen = !inspectorOpen;
                    if (event.key.keysym.sym == SDLK_F12) screenshotRequested = true;
                }
                continue;
            }
            switch (event.type) {
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    bool down = event.type == SDL_KEYDOWN;
                    // Auto-repeat sends further key-down events. Input receives them too, but UI
                    // key presses and the toggles act on the first alone, or a held F1 would
                    // flicker the inspector.
                    bool pressed = down && !event.key.repeat;
#if BRANNOCK_WINDOW_UI
                    if (auto uiKey = uiKeyOf(event.key.keysym.sym); uiKey && pressed)
                        UiSystem::of(world).keyDown(*uiKey);
#endif
                    auto key = keyOf(event.key.keysym.sym);
                    if (!key) break;
                    Input::setKey(*key, down);
                    if (!pressed) break;
                    if (*key == Key::F1) inspectorOpen = !inspectorOpen;
                    if (*key == Key::F12) screenshotRequested = true;
                    break;
                }
#if BRANNOCK_WINDOW_UI
                case SDL_MOUSEBUTTONDOWN:
                    // SDL also makes mouse events out of touches. They are dropped here because
                    // the finger cases below handle the same touch, which would otherwise count
                    // twice.
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                        !imguiWantsPointer)
                        UiSystem::of(world).pointerDown(
                            {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, screen);
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.which != SDL_TOUCH_MOUSEID)
                        UiSystem::of(world).pointerMove(
                            {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, screen);
                    break;
                case SDL_MOUSEBUTTONUP:
                    // Not held back by the inspector, unlike the press, so a press begun on the
                    // game's UI still ends when the button is let go over the inspector.
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                        UiSystem::of(world).pointerUp(
                            {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, screen);
                    break;
                // Touches arrive normalised to the window.
                case SDL_FINGERDOWN:
                    // In an 800 x 600 window a touch at 0.25, 0.5 becomes the point 200, 300.
                    UiSystem::of(world).pointerDown({event.tfinger.x * screen.x, event.tfinger.y * screen.y}, screen);
                    break;
                case SDL_FINGERMOTION:
                    UiSystem::of(world).pointerMove({event.tfinger.x * screen.x, event.tfinger.y * screen.y}, screen);
                    break;
                case SDL_FINGERUP:
                    UiSystem::of(world).pointerUp({event.tfinger.x * screen.x, event.tfinger.y * screen.y}, screen);
                    break;
#endif
                default: break;
            }
            (void)imguiWantsPointer;
        }
        return true;
    }

    void drawOverlay(World& world, int width, int height, bool& inspectorOpen, float framesPerSecond,
                     const std::string& message) {
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        int logicalWidth = 1, logicalHeight = 1;
        // Layout uses window points and drawing uses pixels, so the frame carries both: on a
        // display with twice the density, 800 x 600 points go with 1600 x 1200 pixels.
        SDL_GetWindowSize(window_, &logicalWidth, &logicalHeight);
        OverlayFrame frame{{static_cast<float>(logicalWidth), static_cast<float>(logicalHeight)},
                           width,
                           height,
                           framesPerSecond,
                           "Close the window to quit."};
        drawOverlayFrame(world, frame, message, inspectorOpen);
    }

    // Honours Application::targetFrameRate by sleeping off what is left of the frame.
    static void pace(Uint64 frameStart, double ticksPerSecond) {
        int target = Application::targetFrameRate();
        if (target <= 0) return;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
        // At a target of 50 with 12.5 ms spent, 7.5 ms are left and the delay is cut to 7 whole
        // milliseconds. A remainder of 1 ms or less is not slept.
        double left = 1.0 / target - spent;
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    bool imguiPlatform_ = false;
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace

bool windowAvailable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset. With neither display named, SDL is not
    // tried at all.
    if ((!display || !*display) && (!wayland || !*wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL counts subsystem starts, so this undoes only the trial start above and leaves video
    // running for anyone else who started it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int runWindowed(World& world, const WindowOptions& options) {
    WindowHost host;
    if (!host.open(options)) return 1;
    return host.run(world, options);
}

}  // namespace engine
