/*
 * Covers the given area with one undecorated ImGui window and prints the two texts in it, wrapped
 * 16 units short of the right edge.
 */
#include "engine/window/message_panel.h"

#include <imgui.h>

namespace engine {

void drawMessagePanel(const std::string& message, const char* howToLeave, float width, float height) {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({width, height});
    ImGui::Begin("##message", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PushTextWrapPos(width - 16);
    // Printed unformatted, so a percent sign in the message stays plain text.
    ImGui::TextUnformatted(message.c_str());
    ImGui::Spacing();
    ImGui::TextUnformatted(howToLeave);
    ImGui::PopTextWrapPos();
    ImGui::End();
}

}  // namespace engine
