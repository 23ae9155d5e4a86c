/*
 * Rebuilds the inspector from the live world on each call and keeps no state of its own. The
 * window walks the roots of the active scene, then of the persistent one, and each open object
 * draws its components and recurses into its children. Edits travel two ways: the active flag and
 * the time scale through a local copy and a setter, component fields straight into memory.
 */
#include "engine/window/developer_panel.h"

#include <imgui.h>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine {
namespace {

void drawFields(Component& component) {
    const TypeInfo& type = component.typeInfo();
    // Field addresses are worked out from the pointer type.self returns, not from the Component
    // pointer itself.
    void* self = type.self(&component);
    for (const FieldInfo& field : type.fields) {
        if (!field.address) continue;
        void* value = field.address(self);
        const char* label = field.name.c_str();
        switch (field.kind) {
            case FieldKind::Bool: ImGui::Checkbox(label, static_cast<bool*>(value)); break;
            case FieldKind::Float: ImGui::DragFloat(label, static_cast<float*>(value), 0.05f); break;
            // DragFloat3 writes three floats from this address, so x, y and z must lie next to
            // each other; ColorEdit4 below needs the same of its four.
            case FieldKind::Vector3: ImGui::DragFloat3(label, &static_cast<Vector3*>(value)->x, 0.05f); break;
            case FieldKind::Color: ImGui::ColorEdit4(label, &static_cast<Color*>(value)->r); break;
            case FieldKind::String: ImGui::Text("%s: %s", label, static_cast<std::string*>(value)->c_str()); break;
            case FieldKind::Int: ImGui::DragInt(label, static_cast<int*>(value)); break;
            case FieldKind::Other: ImGui::TextDisabled("%s", label); break;
        }
    }
}

void drawObject(GameObject& object) {
    // Scopes the ids below by object, or the ##active boxes of siblings would share one id.
    ImGui::PushID(static_cast<int>(object.objectId().index));
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active)) object.setActive(active);
    ImGui::SameLine();
    bool open = ImGui::TreeNodeEx(object.name().c_str(), object.activeInHierarchy() ? 0 : ImGuiTreeNodeFlags_None,
                                  "%s%s", object.name().c_str(), object.activeInHierarchy() ? "" : " (off)");
    if (open) {
        for (const auto& component : object.components()) {
            if (ImGui::TreeNode(component.get(), "%s", component->typeName().c_str())) {
                drawFields(*component);
                ImGui::TreePop();
            }
        }
        for (Transform* child : object.transform().children()) drawObject(child->gameObject());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

}  // namespace

void drawDeveloperInspector(World& world, bool& open, float framesPerSecond) {
    ImGui::SetNextWindowSize(ImVec2(380, 520), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Inspector", &open)) {
        // ImGui wants End after Begin even when Begin returns false.
        ImGui::End();
        return;
    }
    ImGui::Text("%.1f frames per second", framesPerSecond);
    float timeScale = world.time().timeScale();
    if (ImGui::SliderFloat("time scale", &timeScale, 0.0f, 4.0f)) world.time().setTimeScale(timeScale);
    ImGui::Separator();
    for (GameObject* root : world.activeScene().roots()) drawObject(*root);
    for (GameObject* root : world.persistentScene().roots()) drawObject(*root);
    ImGui::End();
}

}  // namespace engine
