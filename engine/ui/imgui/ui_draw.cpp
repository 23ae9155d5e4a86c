#include "engine/ui/imgui/ui_draw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/imgui/ui_fonts.h"
#include "engine/ui/label.h"
#include "engine/ui/modal.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widget_order.h"

namespace engine {
namespace {

ImU32 packed(Color c) {
    auto channel = [](float v) { return static_cast<ImU32>(std::lround(clamp01(v) * 255.0f)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
ImVec2 im(Vector2 v) { return {v.x, v.y}; }

template <class T>
T* enabledOn(GameObject& object) {
    for (T* c : object.getComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

void drawRect(ImDrawList& list, const ScreenRect& r, Color color) {
    if (color.a <= 0 || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
    list.AddRectFilled(im(r.min), im(r.max), packed(color));
}

// A pie slice of the rect's inscribed ellipse, as a fan of triangles (a slice past half a turn
// is not convex, so no convex path fill).
void drawRadial(ImDrawList& list, const Image& image, const ScreenRect& r, Color color) {
    if (image.fillAmount() <= 0 || color.a <= 0) return;
    float start = 0, end = 0;
    image.radialSweep(start, end);
    Vector2 c = r.center(), radius = r.size() * 0.5f;
    int segments = std::max(1, static_cast<int>(std::ceil(64 * image.fillAmount())));
    ImU32 col = packed(color);
    auto at = [&](float a) { return ImVec2(c.x + std::cos(a) * radius.x, c.y + std::sin(a) * radius.y); };
    // Each triangle's anti-aliased fringe would show as a light seam against its neighbour.
    ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (int i = 0; i < segments; ++i) {
        float a0 = lerp(start, end, static_cast<float>(i) / segments);
        float a1 = lerp(start, end, static_cast<float>(i + 1) / segments);
        list.AddTriangleFilled(im(c), at(a0), at(a1), col);
    }
    list.Flags = flags;
}

// A shaft down the middle two fifths of the rect and a head as wide as the rect, its point on the
// edge the arrow points to.
void drawArrow(ImDrawList& list, const ScreenRect& r, bool down, Color color) {
    if (color.a <= 0) return;
    Vector2 size = r.size();
    float shaftHalf = size.x * 0.2f, headBase = size.y * 0.45f;
    float baseY = down ? r.min.y + headBase : r.max.y - headBase;
    float tipY = down ? r.max.y : r.min.y;
    float tailY = down ? r.min.y : r.max.y;
    ImU32 col = packed(color);
    float cx = r.center().x;
    list.AddRectFilled(ImVec2(cx - shaftHalf, std::min(tailY, baseY)), ImVec2(cx + shaftHalf, std::max(tailY, baseY)),
                       col);
    list.AddTriangleFilled(ImVec2(r.min.x, baseY), ImVec2(r.max.x, baseY), ImVec2(cx, tipY), col);
}

void drawOutline(ImDrawList& list, const ScreenRect& r, Color color, float width) {
    if (color.a <= 0 || width <= 0) return;
    float inset = width / 2;
    list.AddRect(im(r.min + Vector2{inset, inset}), im(r.max - Vector2{inset, inset}), packed(color), 0, 0, width);
}

void drawImage(ImDrawList& list, const Image& image, const ScreenRect& r, Color tint) {
    Color color = times(image.color, tint);
    if (image.shape != ImageShape::Rect)
        drawArrow(list, r, image.shape == ImageShape::ArrowDown, color);
    else if (image.fillMethod == FillMethod::Radial360)
        drawRadial(list, image, r, color);
    else if (image.fillAmount() > 0)
        drawRect(list, image.filledRect(r), color);
}

void drawSlider(ImDrawList& list, const Slider& slider, const ScreenRect& whole) {
    float dim = slider.interactable ? 1.0f : 0.5f;
    auto faded = [dim](Color c) { return Color{c.r, c.g, c.b, c.a * dim}; };
    bool horizontal =
        slider.direction == SliderDirection::LeftToRight || slider.direction == SliderDirection::RightToLeft;
    // The track and fill in the middle part of the slider's thickness; the handle spans it all.
    ScreenRect r = whole;
    const float thickness = std::clamp(slider.trackThickness, 0.05f, 1.0f);
    if (horizontal) {
        float half = whole.size().y * thickness / 2;
        r.min.y = whole.center().y - half;
        r.max.y = whole.center().y + half;
    } else {
        float half = whole.size().x * thickness / 2;
        r.min.x = whole.center().x - half;
        r.max.x = whole.center().x + half;
    }
    drawRect(list, r, faded(slider.trackColor));
    float t = slider.normalizedValue();
    ScreenRect fill = r, handle = r;
    Vector2 s = r.size();
    float handleHalf = 0;
    switch (slider.direction) {
        case SliderDirection::LeftToRight: fill.max.x = r.min.x + s.x * t; break;
        case SliderDirection::RightToLeft: fill.min.x = r.max.x - s.x * t; break;
        case SliderDirection::BottomToTop: fill.min.y = r.max.y - s.y * t; break;
        case SliderDirection::TopToBottom: fill.max.y = r.min.y + s.y * t; break;
    }
    drawRect(list, fill, faded(slider.fillColor));
    handle = whole;
    if (horizontal) {
        float x = slider.direction == SliderDirection::LeftToRight ? fill.max.x : fill.min.x;
        handleHalf = std::min(whole.size().y, s.y * 2.5f) * 0.5f;
        handle.min.x = x - handleHalf;
        handle.max.x = x + handleHalf;
    } else {
        float y = slider.direction == SliderDirection::BottomToTop ? fill.min.y : fill.max.y;
        handleHalf = std::min(whole.size().x, s.x * 2.5f) * 0.5f;
        handle.min.y = y - handleHalf;
        handle.max.y = y + handleHalf;
    }
    drawRect(list, handle, faded(slider.handleColor));
}

ImFont* fontFor(const TextStyle& style);

// A sliding switch at the left of the rect: a rounded track, the knob at the end that says its
// state, and the state's caption on the track's free side.
void drawSwitch(ImDrawList& list, const Toggle& toggle, const ScreenRect& r) {
    float dim = toggle.interactable ? 1.0f : 0.5f;
    float height = std::min(r.size().y * 0.7f, r.size().x / 1.9f), width = std::min(r.size().x, height * 2.2f);
    ScreenRect track{{r.min.x, r.center().y - height / 2}, {r.min.x + width, r.center().y + height / 2}};
    Color trackColor = toggle.isOn() ? toggle.checkColor : toggle.offColor;
    trackColor.a *= dim;
    list.AddRectFilled(im(track.min), im(track.max), packed(trackColor), height / 2);
    float knobRadius = height * 0.42f;
    float knobX = toggle.isOn() ? track.max.x - height / 2 : track.min.x + height / 2;
    Color knob = toggle.boxColor;
    knob.a *= dim;
    list.AddCircleFilled(ImVec2(knobX, track.center().y), knobRadius, packed(knob), 24);
    const std::string& caption = toggle.isOn() ? toggle.onCaption : toggle.offCaption;
    if (caption.empty()) return;
    TextStyle style{true, Color{1, 1, 1, dim}, height * 0.42f};
    ImFont* font = fontFor(style);
    ImVec2 size = font->CalcTextSizeA(style.size, FLT_MAX, 0, caption.c_str());
    float freeCentre = toggle.isOn() ? track.min.x + (width - height) / 2 : track.min.x + height + (width - height) / 2;
    list.AddText(font, style.size, ImVec2(freeCentre - size.x / 2, track.center().y - size.y / 2), packed(style.color),
                 caption.c_str());
}

void drawToggle(ImDrawList& list, const Toggle& toggle, const ScreenRect& r) {
    if (toggle.style == ToggleStyle::Switch) {
        drawSwitch(list, toggle, r);
        return;
    }
    float side = std::min(r.size().x, r.size().y);
    ScreenRect box{{r.min.x, r.center().y - side / 2}, {r.min.x + side, r.center().y + side / 2}};
    float dim = toggle.interactable ? 1.0f : 0.5f;
    Color boxColor = toggle.boxColor, check = toggle.checkColor;
    boxColor.a *= dim;
    check.a *= dim;
    drawRect(list, box, boxColor);
    if (toggle.isOn()) {
        float inset = side * 0.2f;
        drawRect(list, {box.min + Vector2{inset, inset}, box.max - Vector2{inset, inset}}, check);
    }
}

ImFont* fontFor(const TextStyle& style) {
    const UiFonts& fonts = uiFonts();
    ImFont* f = style.bold ? fonts.bold : fonts.regular;
    return f ? f : ImGui::GetFont();
}

// The label's lines as text_layout.h breaks and sizes them for its box, in reference pixels,
// drawn at the screen's scale.
void drawLabel(ImDrawList& list, const Label& label, const ScreenRect& r, Vector2 pixelScale) {
    if (pixelScale.x <= 0 || pixelScale.y <= 0) return;
    const TextBlock block = layoutText(label, {r.size().x / pixelScale.x, r.size().y / pixelScale.y});
    const float scale = pixelScale.y;
    const float total = block.size.y * scale;
    int column = static_cast<int>(label.alignment) % 3, row = static_cast<int>(label.alignment) / 3;
    float y = row == 0 ? r.min.y : row == 1 ? r.center().y - total / 2 : r.max.y - total;
    for (const TextLine& l : block.lines) {
        float width = l.width * scale, height = l.height * scale;
        float x = column == 0 ? r.min.x : column == 1 ? r.center().x - width / 2 : r.max.x - width;
        for (const TextPiece& p : l.pieces) {
            float size = p.style.size * scale;
            // Smaller runs sit on the line's baseline rather than its top.
            list.AddText(fontFor(p.style), size, ImVec2(x, y + (height - size)), packed(p.style.color), p.text.c_str());
            x += p.width * scale;
        }
        y += height;
    }
}

// Where a widget turns and scales about, on the screen: its pivot, or the middle of the rect it
// takes over when it has no rect of its own.
Vector2 pivotPoint(const GameObject& object, const WidgetLayout& layout, Vector2 screenSize) {
    const UiRect* rect = object.getComponent<UiRect>();
    if (!rect) return layout.rect.center();
    Vector2 size = layout.rect.size(), pivot = rect->placementOn(screenSize).pivot;
    return layout.rect.min + Vector2{size.x * pivot.x, size.y * pivot.y};
}

// Triangles one by one, so each vertex keeps its own colour; mesh y points up the screen.
void drawMesh(ImDrawList& list, const UiMesh& mesh, Vector2 pivot, Vector2 pixelScale) {
    ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        if (!mesh.drawable(t)) continue;
        list.PrimReserve(3, 3);
        for (size_t k = 0; k < 3; ++k) {
            size_t index = static_cast<size_t>(mesh.triangles[t * 3 + k]);
            Vector2 v = mesh.vertices[index];
            ImVec2 at(pivot.x + v.x * pixelScale.x, pivot.y - v.y * pixelScale.y);
            list.PrimVtx(at, uv, packed(mesh.vertexColor(index)));
        }
    }
}

// A turn of the screen about a point; positive degrees turn counterclockwise as seen.
struct Turn {
    Vector2 pivot;
    float cosine = 1, sine = 0;
    Vector2 apply(Vector2 p) const {
        Vector2 d = p - pivot;
        return {pivot.x + d.x * cosine + d.y * sine, pivot.y - d.x * sine + d.y * cosine};
    }
};

// How far a transform is turned about its z axis, in degrees: where its x axis ends up.
float zDegrees(const Transform& transform) {
    Vector3 x = transform.localRotation() * Vector3{1, 0, 0};
    if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0;
    return std::atan2(x.y, x.x) * 180.0f / kPi;
}

// The turns of the widget and its ancestors below the canvas, innermost first: layout ignores
// rotation, so each turn is applied about that widget's unturned pivot, then its parent's.
std::vector<Turn> turnsOf(const GameObject& object, Vector2 screenSize) {
    std::vector<Turn> turns;
    for (const GameObject* o = &object; o && !o->getComponent<Canvas>();) {
        float degrees = zDegrees(o->transform());
        if (std::abs(degrees) > 1e-4f) {
            float radians = degrees * kPi / 180.0f;
            turns.push_back({pivotPoint(*o, layoutOf(*o, screenSize), screenSize), std::cos(radians), std::sin(radians)});
        }
        const Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return turns;
}

void drawWidget(ImDrawList& list, GameObject& object, Vector2 screenSize) {
    WidgetLayout layout = layoutOf(object, screenSize);
    const ScreenRect& r = layout.rect;
    int firstVertex = list.VtxBuffer.Size;
    Button* button = enabledOn<Button>(object);
    Color tint = button ? button->tint() : Color::white();
    if (Image* image = enabledOn<Image>(object)) {
        drawImage(list, *image, r, tint);
        bool selected = button && !button->interactable && button->disabledOutline.a > 0;
        drawOutline(list, r, selected ? button->disabledOutline : image->outlineColor,
                    image->outlineWidth * layout.pixelScale.x);
    } else if (button)
        drawRect(list, r, tint);
    if (UiMesh* mesh = enabledOn<UiMesh>(object)) drawMesh(list, *mesh, pivotPoint(object, layout, screenSize), layout.pixelScale);
    if (Slider* slider = enabledOn<Slider>(object)) drawSlider(list, *slider, r);
    if (Toggle* toggle = enabledOn<Toggle>(object)) drawToggle(list, *toggle, r);
    if (Label* label = enabledOn<Label>(object)) drawLabel(list, *label, r, layout.pixelScale);
    if (list.VtxBuffer.Size == firstVertex) return;
    // Everything above was laid out unturned; turn what this widget added, as one piece.
    for (const Turn& turn : turnsOf(object, screenSize))
        for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
            Vector2 p = turn.apply({list.VtxBuffer[i].pos.x, list.VtxBuffer[i].pos.y});
            list.VtxBuffer[i].pos = im(p);
        }
}

}  // namespace

void drawUi(World& world, ImDrawList& list, Vector2 screenSize) {
    for (Canvas* canvas : canvasesInDrawOrder(world))
        for (GameObject* object : widgetsInDrawOrder(*canvas)) {
            if (Modal* modal = enabledOn<Modal>(*object)) drawRect(list, {{0, 0}, screenSize}, modal->backdropColor);
            drawWidget(list, *object, screenSize);
        }
}

}  // namespace engine
