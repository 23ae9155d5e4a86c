/*
 * Fills the ImGui frame the caller has begun with the message panel or the game's UI, ends it with
 * ImGui::Render and passes the draw data to drawUiData.
 */
#include "engine/window/overlay_frame.h"

#include <imgui.h>

#include "engine/render/render_stats.h"
#include "engine/window/developer_panel.h"
#include "engine/window/gl.h"
#include "engine/window/message_panel.h"
#include "engine/window/ui_renderer.h"

#if BRANNOCK_WINDOW_UI
#include "engine/ui/imgui/ui_draw.h"
#endif

namespace engine {

void drawOverlayFrame(World& world, const OverlayFrame& frame, const std::string& message, bool& inspectorOpen) {
    if (!message.empty()) {
        // Only the message path clears the colour buffer; otherwise the picture already there
        // stays beneath the UI.
        glClearColor(0.08f, 0.08f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawMessagePanel(message, frame.howToLeave, frame.size.x, frame.size.y);
    }
#if BRANNOCK_WINDOW_UI
    else {
        drawUi(world, *ImGui::GetBackgroundDrawList(), frame.size);
    }
#endif
    if (inspectorOpen) drawDeveloperInspector(world, inspectorOpen, frame.framesPerSecond);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    drawUiData(*data, frame.drawableWidth, frame.drawableHeight);
    // Callbacks and commands without elements are left out, as drawUiData issues no glDrawElements
    // for them.
    int draws = 0;
    for (int list = 0; list < data->CmdListsCount; ++list)
        for (const ImDrawCmd& command : data->CmdLists[list]->CmdBuffer)
            if (!command.UserCallback && command.ElemCount > 0) ++draws;
    RenderStats::lastFrame().uiDrawCalls = draws;
}

}  // namespace engine
