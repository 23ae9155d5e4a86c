// The browser page's window: the page's canvas with a WebGL 2 context, the same renderer and UI
// drawing as the desktop window, input from the page's touch, mouse and key events, and the
// frame loop on the browser's animation frames.
//
// The canvas fills the page (the page's style sizes it); each frame its drawing buffer is set
// to its CSS size times the device pixel ratio, so it stays sharp and follows resizes and turns.
// The UI works in CSS pixels, as it works in window points on the desktop. The 3D view is drawn
// at a scale chosen from the measured frame time (AdaptiveRenderScale), the UI always at the
// full resolution; the page reads the scale as Module.viewScale.
//
// Sound starts with the player's first tap or key (a browser lets no page start it before);
// while the page is hidden the game and its sound stop, and go on where they were when it is
// shown again.
#include "engine/window/window_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/audio/web/web_audio_output.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/adaptive_render_scale.h"
#include "engine/render/input_state.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/ui_system.h"
#include "engine/window/drawing_startup.h"
#include "engine/window/gl.h"
#include "engine/window/gl_renderer.h"
#include "engine/window/overlay_frame.h"

namespace engine {
namespace {
constexpr const char* kCanvas = "#canvas";

// Keys by their physical code, so the digits work whatever the keyboard layout prints.
std::optional<Key> keyOf(const char* code) {
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '1' && code[5] <= '8' && code[6] == '\0')
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code[5] - '1'));
    if (std::strcmp(code, "Escape") == 0) return Key::Escape;
    if (std::strcmp(code, "Space") == 0) return Key::Space;
    if (std::strcmp(code, "F1") == 0) return Key::F1;
    return std::nullopt;
}

// The key a KeyBinding names for a browser key code: Escape, Enter, Space, the digits 1-8 and
// the letters a-z; nothing for the rest.
std::optional<int> uiKeyOf(const char* code) {
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '1' && code[5] <= '8' && code[6] == '\0')
        return digitKey(code[5] - '0');
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return code[3] - 'A' + 'a';
    if (std::strcmp(code, "Escape") == 0) return kKeyEscape;
    if (std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0) return kKeyReturn;
    if (std::strcmp(code, "Space") == 0) return kKeySpace;
    return std::nullopt;
}

class WebHost {
public:
    WebHost(World& world, WindowOptions options)
        : world_(world), options_(std::move(options)), message_(options_.message) {}

    bool open() {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.alpha = EM_FALSE;
        attributes.depth = EM_FALSE;      // the 3D view has its own depth buffer
        attributes.antialias = EM_FALSE;  // the view is blitted in, which needs a plain buffer
        attributes.preserveDrawingBuffer = EM_FALSE;
        // The renderer draws with WebGL 2's core alone; turning on every extension the browser
        // offers asks the GPU process for each of them, which the page's start would wait for.
        attributes.enableExtensionsByDefault = EM_FALSE;
        context_ = emscripten_webgl_create_context(kCanvas, &attributes);
        if (context_ <= 0) {
            Log::warning("Window: no WebGL 2 context on the page's canvas");
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        resizeCanvas();

        renderer_ = startDrawing(GlslDialect::Es300);
        if (!renderer_) return false;

        world_.addSystem(renderer_.get());
        listen();
        return true;
    }

    // One animation frame; false ends the loop.
    bool frame(double nowMilliseconds) {
        Input::beginFrame();
        for (const auto& [key, down] : pendingKeys_) applyKey(key, down);
        pendingKeys_.clear();

        // The first frame and long stalls (a hidden tab) count as one normal frame.
        double elapsed = lastMilliseconds_ < 0 ? 1.0 / 60.0 : (nowMilliseconds - lastMilliseconds_) / 1000.0;
        lastMilliseconds_ = nowMilliseconds;
        if (elapsed > 0.25 || elapsed <= 0) elapsed = 1.0 / 60.0;
        framesPerSecond_ = framesPerSecond_ * 0.9f + 0.1f / static_cast<float>(elapsed);

        resizeCanvas();
        renderer_->setDrawableSize(drawableWidth_, drawableHeight_);
        if (hidden_) return true;  // a browser that still gives a hidden page frames: the game waits
        renderer_->setViewScale(viewScale_.update(elapsed));
        if (viewScale_.scale() != shownViewScale_) {
            shownViewScale_ = viewScale_.scale();
            EM_ASM({ Module.viewScale = $0; }, shownViewScale_);
        }
        if (message_.empty()) {
            world_.runFrame(static_cast<float>(elapsed));
            if (audio_) audio_->update(elapsed);
        }
        drawOverlay(static_cast<float>(elapsed));
        ++frame_;
        // clang-format off
        if (frame_ == 1) EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
        // clang-format on
        if (options_.frames >= 0 && frame_ >= options_.frames) return false;
        // A world that stops with a reason shows it; one that just quits ends the loop.
        if (message_.empty() && world_.quitRequested()) {
            if (world_.stopReason().empty()) {
                Log::write("Window: the game quit");
                return false;
            }
            message_ = world_.stopReason();
        }
        return true;
    }

private:
    void resizeCanvas() {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
        cssSize_ = {static_cast<float>(std::max(1.0, cssWidth)), static_cast<float>(std::max(1.0, cssHeight))};
        pixelRatio_ = static_cast<float>(ratio);
        int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
        int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
        if (width != drawableWidth_ || height != drawableHeight_) {
            emscripten_set_canvas_element_size(kCanvas, width, height);
            drawableWidth_ = width;
            drawableHeight_ = height;
        }
    }

    void listen() {
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebHost::onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebHost::onMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebHost::onMouse);
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebHost::onTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebHost::onTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebHost::onTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebHost::onTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebHost::onKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebHost::onKey);
        emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebHost::onVisibility);
    }

    // Called from the end of a tap, a click or a key press, where the browser lets sound start.
    void startSound() {
        if (audio_) return;
        audio_ = std::make_unique<WebAudioOutput>();
        if (!audio_->isOpen()) Log::warning("Window: sound is off (" + audio_->error() + ")");
        if (options_.audioReady) options_.audioReady(*audio_);
        if (hidden_) audio_->setPaused(true);
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        auto& host = *static_cast<WebHost*>(self);
        host.hidden_ = event->hidden;
        if (host.audio_) host.audio_->setPaused(host.hidden_);
        // The time away is not game time: the first frame back counts as a normal one.
        host.lastMilliseconds_ = -1;
        // clang-format off
        EM_ASM({ Module.gamePaused = !!$0; }, host.hidden_ ? 1 : 0);
        // clang-format on
        return EM_FALSE;
    }

    bool inspectorHasPointer() const { return inspectorOpen_ && ImGui::GetIO().WantCaptureMouse; }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
        auto& host = *static_cast<WebHost*>(self);
        Vector2 at{static_cast<float>(event->targetX), static_cast<float>(event->targetY)};
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {at.x, at.y};
        if (event->button == 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)
            io.MouseDown[0] = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        UiSystem& ui = UiSystem::of(host.world_);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0 && !host.inspectorHasPointer()) {
            ui.pointerDown(at, host.cssSize_);
            host.mouseHeld_ = true;
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            ui.pointerMove(at, host.cssSize_);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0 && host.mouseHeld_) {
            ui.pointerUp(at, host.cssSize_);
            host.mouseHeld_ = false;
            host.startSound();
        }
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
    }

    // One finger drives the pointer: the first that touches, until it lifts. Handling the
    // touch keeps the browser from also sending the mouse events it would make of it.
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
        auto& host = *static_cast<WebHost*>(self);
        UiSystem& ui = UiSystem::of(host.world_);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = event->touches[i];
            if (!touch.isChanged) continue;
            Vector2 at{static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)};
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART && host.finger_ < 0) {
                host.finger_ = touch.identifier;
                ui.pointerDown(at, host.cssSize_);
            } else if (touch.identifier == host.finger_) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    ui.pointerMove(at, host.cssSize_);
                } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                    ui.pointerUp(at, host.cssSize_);
                    host.finger_ = -1;
                    if (type == EMSCRIPTEN_EVENT_TOUCHEND) host.startSound();
                }
            }
        }
        return EM_TRUE;
    }

    // Keys are kept until the next frame starts, so Input sees them in that frame.
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
        auto& host = *static_cast<WebHost*>(self);
        bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        if (down) host.startSound();
        // Keys held with Ctrl, Alt or Meta stay the browser's (reload, copy, ...).
        auto uiKey = event->ctrlKey || event->altKey || event->metaKey ? std::nullopt : uiKeyOf(event->code);
        if (uiKey && down && !event->repeat) UiSystem::of(host.world_).keyDown(*uiKey);
        auto key = keyOf(event->code);
        if (!key) return uiKey ? EM_TRUE : EM_FALSE;
        if (down && event->repeat) return EM_TRUE;
        host.pendingKeys_.emplace_back(*key, down);
        return EM_TRUE;
    }

    void applyKey(Key key, bool down) {
        Input::setKey(key, down);
        if (down && key == Key::F1) inspectorOpen_ = !inspectorOpen_;
    }

    void drawOverlay(float elapsed) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {cssSize_.x, cssSize_.y};
        io.DisplayFramebufferScale = {pixelRatio_, pixelRatio_};
        io.DeltaTime = elapsed;
        ImGui::NewFrame();
        OverlayFrame frame{cssSize_, drawableWidth_, drawableHeight_, framesPerSecond_,
                           "Reload the page to try again."};
        drawOverlayFrame(world_, frame, message_, inspectorOpen_);
    }

    World& world_;
    WindowOptions options_;
    std::string message_;  // shown instead of the game, once there is one
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<WebAudioOutput> audio_;  // from the first tap or key on
    AdaptiveRenderScale viewScale_;
    float shownViewScale_ = 0;
    bool hidden_ = false;
    std::vector<std::pair<Key, bool>> pendingKeys_;
    Vector2 cssSize_{1, 1};
    float pixelRatio_ = 1;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    double lastMilliseconds_ = -1;
    float framesPerSecond_ = 0;
    int frame_ = 0;
    int finger_ = -1;
    bool mouseHeld_ = false;
    bool inspectorOpen_ = false;
};

EM_BOOL runAnimationFrame(double now, void* host) {
    return static_cast<WebHost*>(host)->frame(now) ? EM_TRUE : EM_FALSE;
}

}  // namespace

bool windowAvailable() { return true; }

int runWindowed(World& world, const WindowOptions& options) {
    if (!options.screenshotPath.empty()) Log::write("Window: screenshots are taken by the browser on the web");
    // The host lives as long as the page, like the world it runs.
    auto* host = new WebHost(world, options);
    if (!host->open()) {
        delete host;
        return 1;
    }
    // The page's animation frames run the game from here; main returns with the runtime alive
    // (nothing is unwound: with WebAssembly exceptions an unwind would run the destructors of
    // everything the frames use).
    emscripten_request_animation_frame_loop(&runAnimationFrame, host);
    return kWindowRunsOn;
}

}  // namespace engine
