/*
 * Holds the scene's look in one process-wide State that the static getters and setters share.
 * Values are stored as given, except the fog distances, which are adjusted on the way in.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
    MaterialPtr skybox;
    Color ambient{0.35f, 0.35f, 0.40f, 1.0f};
    bool fog = false;
    Color fogColor{0.75f, 0.80f, 0.88f, 1.0f};
    float fogStart = 60.0f;
    float fogEnd = 300.0f;
};
// Created with the defaults above on first use.
State& state() {
    static State s;
    return s;
}
}  // namespace

const MaterialPtr& RenderSettings::skybox() { return state().skybox; }
void RenderSettings::setSkybox(MaterialPtr sky) { state().skybox = std::move(sky); }
Color RenderSettings::ambientLight() { return state().ambient; }
void RenderSettings::setAmbientLight(Color color) { state().ambient = color; }
bool RenderSettings::fog() { return state().fog; }
void RenderSettings::setFog(bool on) { state().fog = on; }
Color RenderSettings::fogColor() { return state().fogColor; }
void RenderSettings::setFogColor(Color color) { state().fogColor = color; }
float RenderSettings::fogStartDistance() { return state().fogStart; }
float RenderSettings::fogEndDistance() { return state().fogEnd; }
void RenderSettings::setFogDistances(float start, float end) {
    // A reversed or empty range would divide by zero in the fog ramp: keep end past start.
    state().fogStart = std::max(0.0f, start);
    // Compares with the start already stored, so the start has to be set first: (50, 20) becomes
    // 50 and 50.001, and (-5, -10) becomes 0 and 0.001.
    state().fogEnd = std::max(state().fogStart + 0.001f, end);
}
// Assigning a fresh State also releases the sky material.
void RenderSettings::reset() { state() = State{}; }

}  // namespace engine
