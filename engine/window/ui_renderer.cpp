/*
 * Draws ImGui's finished draw data with OpenGL, as ImGui's renderer backend. startUiRenderer
 * builds the shader, buffers and font texture into one UiRenderer and parks it in ImGui's IO,
 * where drawUiData finds it each frame and stopUiRenderer deletes it. Start, draw and stop all
 * need the ImGui context and the OpenGL context to be current. Each draw list is uploaded into the
 * same two buffers and drawn before the next one replaces it.
 */
#include "engine/window/ui_renderer.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
namespace {

// The attribute locations 0, 1 and 2 must match the pointers set in prepareVertexArray.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Owns the OpenGL objects, so it must be destroyed while their context is current. The zero checks
// cover a renderer dropped after a failed shader build, before anything else was created.
struct UiRenderer {
    ShaderProgram program;
    GLint projection = -1, texture = -1;
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0, fontTexture = 0;
    GLsizeiptr vertexCapacity = 0, indexCapacity = 0;  // bytes

    ~UiRenderer() {
        if (fontTexture) glDeleteTextures(1, &fontTexture);
        if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
        if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
        if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    }
};

// Null before startUiRenderer succeeds and after stopUiRenderer.
UiRenderer* current() { return static_cast<UiRenderer*>(ImGui::GetIO().BackendRendererUserData); }

// Fonts have to be added to the atlas before this runs, since the atlas is turned into a texture
// once, here.
void uploadFonts(UiRenderer& renderer) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &renderer.fontTexture);
    glBindTexture(GL_TEXTURE_2D, renderer.fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The texture's name itself serves as ImGui's texture id; drawUiData casts it back when
    // binding.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(renderer.fontTexture)));
}

void prepareVertexArray(UiRenderer& renderer) {
    glGenVertexArrays(1, &renderer.vertexArray);
    glGenBuffers(1, &renderer.vertexBuffer);
    glGenBuffers(1, &renderer.indexBuffer);
    glBindVertexArray(renderer.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, renderer.vertexBuffer);
    auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The colour is four bytes, normalised so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    // The vertex array remembers its index buffer, so this bind must come while it is bound. It
    // does not remember the GL_ARRAY_BUFFER binding, which is why drawUiData binds the vertex
    // buffer again before uploading.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, renderer.indexBuffer);
    glBindVertexArray(0);
}

// Grows a buffer of the bound vertex array to hold `bytes`, with headroom, and writes them.
void upload(GLenum target, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
    // From an empty buffer, 1000 bytes allocate 1500; a later 1400 fit without reallocating, while
    // 1600 grow it to 2400. Reallocating discards the old contents, which is fine because the new
    // data is written from offset 0.
    if (bytes > capacity) {
        capacity = bytes + bytes / 2;
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, bytes, data);
}

}  // namespace

bool startUiRenderer(GlslDialect dialect, std::string& error) {
    auto renderer = std::make_unique<UiRenderer>();
    if (!renderer->program.build(dialect, kUiVertex, kUiFragment)) {
        error = "UI shader: " + renderer->program.error();
        return false;
    }
    renderer->projection = renderer->program.uniform("uProjection");
    renderer->texture = renderer->program.uniform("uTexture");
    prepareVertexArray(*renderer);
    uploadFonts(*renderer);
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "brannock";
    // Ownership passes to the IO's raw pointer until stopUiRenderer. On the failure path above,
    // the unique_ptr frees the renderer and ImGui's IO is left untouched.
    io.BackendRendererUserData = renderer.release();
    return true;
}

// Call it before the ImGui context is destroyed: without one it returns early and frees nothing.
// After a failed start it is harmless, as deleting null does nothing.
void stopUiRenderer() {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    delete current();
    io.BackendRendererUserData = nullptr;
    io.BackendRendererName = nullptr;
    // The atlas must not keep the name of the texture just deleted.
    io.Fonts->SetTexID(nullptr);
}

void drawUiData(const ImDrawData& data, int width, int height) {
    UiRenderer* renderer = current();
    if (!renderer || width <= 0 || height <= 0 || data.CmdListsCount == 0) return;

    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha is blended with a source factor of one, so a half-transparent shape over an opaque
    // pixel gives 0.5 + 1 * 0.5 = 1 and the target stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // State left by earlier drawing could hide the UI, so culling, depth and stencil tests are
    // switched off.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);

    // UI units to clip space, y down: the display rectangle maps onto the whole drawable.
    float left = data.DisplayPos.x, right = data.DisplayPos.x + data.DisplaySize.x;
    // With an 800 x 600 display at the origin, x = 0 and 800 map to -1 and 1, and y = 0 and 600
    // map to 1 and -1.
    float top = data.DisplayPos.y, bottom = data.DisplayPos.y + data.DisplaySize.y;
    // clang-format off
    const float projection[16] = {
        2.0f / (right - left),           0,                               0,  0,
        0,                               2.0f / (top - bottom),           0,  0,
        0,                               0,                               -1, 0,
        (right + left) / (left - right), (top + bottom) / (bottom - top), 0,  1,
    };
    // clang-format on
    glUseProgram(renderer->program.id());
    glUniform1i(renderer->texture, 0);
    // The array is in column-major order, its last row of four holding the translation, so no
    // transpose is asked for.
    glUniformMatrix4fv(renderer->projection, 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(renderer->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, renderer->vertexBuffer);

    const ImVec2 offset = data.DisplayPos;
    const ImVec2 scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        upload(GL_ARRAY_BUFFER, renderer->vertexCapacity, list.VtxBuffer.Data,
               static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)));
        upload(GL_ELEMENT_ARRAY_BUFFER, renderer->indexCapacity, list.IdxBuffer.Data,
               static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)));
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback) {
                // No reset-state callback is used; any other callback draws itself.
                if (command.UserCallback != ImDrawCallback_ResetRenderState) command.UserCallback(&list, &command);
                continue;
            }
            // Clip rectangles are in UI units and are scaled to pixels. At scale 2 in a drawable
            // 1200 high, y from 10 to 60 becomes 20 to 120, and the scissor box starts at 1200 -
            // 120 = 1080 with height 100.
            float x0 = (command.ClipRect.x - offset.x) * scale.x, y0 = (command.ClipRect.y - offset.y) * scale.y;
            float x1 = (command.ClipRect.z - offset.x) * scale.x, y1 = (command.ClipRect.w - offset.y) * scale.y;
            // An inverted rectangle would give glScissor a negative size, which is an OpenGL
            // error.
            if (x1 <= x0 || y1 <= y0 || command.ElemCount == 0) continue;
            // GL's window origin is the bottom left.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(command.GetTexID())));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<intptr_t>(command.IdxOffset * sizeof(ImDrawIdx))));
        }
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A scissor left on would also restrict later clears. Culling, the depth test and the viewport
    // are not restored, so whatever draws next must set its own.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace engine
