#include "engine/window/drawing_startup.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/core/log.h"

#if BRANNOCK_WINDOW_UI
#include "engine/ui/imgui/ui_fonts.h"
#endif

namespace engine {
namespace {
// The version line ImGui's OpenGL backend puts on its shaders.
const char* imguiShaderVersion(GlslDialect dialect) {
    return dialect == GlslDialect::Es300 ? "#version 300 es" : "#version 330 core\n";
}
}  // namespace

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
    // pixel font where DejaVu is missing), added before the backend builds the atlas.
    io.Fonts->AddFontDefault();
#if BRANNOCK_WINDOW_UI
    addUiFonts(*io.Fonts);
#endif
    if (!ImGui_ImplOpenGL3_Init(imguiShaderVersion(dialect))) {
        Log::warning("Window: the UI renderer did not start");
        return nullptr;
    }
    return renderer;
}

void stopDrawing() {
    if (!ImGui::GetCurrentContext()) return;
    if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
#if BRANNOCK_WINDOW_UI
    setUiFonts({});  // they belong to the atlas destroyed with the context
#endif
    ImGui::DestroyContext();
}

}  // namespace engine
