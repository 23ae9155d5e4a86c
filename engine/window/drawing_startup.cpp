#include "engine/window/drawing_startup.h"

#include <imgui.h>

#include "engine/core/log.h"
#include "engine/window/ui_renderer.h"

#if BRANNOCK_WINDOW_UI
#include "engine/ui/imgui/ui_fonts.h"
#endif

namespace engine {

std::unique_ptr<GlRenderer> startDrawing(GlslDialect dialect) {
    auto renderer = std::make_unique<GlRenderer>(dialect);
    if (!renderer->initialise()) {
        Log::warning("Window: " + renderer->error());
        return nullptr;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    // The pixel font first: the inspector keeps it as its default. Labels get DejaVu (or the
    // pixel font where DejaVu is missing), added before the UI renderer builds the atlas.
    io.Fonts->AddFontDefault();
#if BRANNOCK_WINDOW_UI
    addUiFonts(*io.Fonts);
#endif
    if (std::string error; !startUiRenderer(dialect, error)) {
        Log::warning("Window: the UI renderer did not start: " + error);
        return nullptr;
    }
    return renderer;
}

void stopDrawing() {
    if (!ImGui::GetCurrentContext()) return;
    stopUiRenderer();
#if BRANNOCK_WINDOW_UI
    setUiFonts({});  // they belong to the atlas destroyed with the context
#endif
    ImGui::DestroyContext();
}

}  // namespace engine
