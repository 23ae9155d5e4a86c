// drawUi into a window-less ImGui context: what each widget adds to the draw list.
#include "engine/ui/imgui/ui_draw.h"

#include <imgui.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/imgui/ui_fonts.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

class UiDrawTest : public UiFixture {
protected:
    UiDrawTest() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(kScreen.x, kScreen.y);
        io.DeltaTime = 1.0f / 60;
        addUiFonts(*io.Fonts);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~UiDrawTest() override {
        setUiFonts({});
        ImGui::DestroyContext();
    }
    // Draws the world's UI once and returns a copy of the vertices.
    std::vector<ImDrawVert> draw() {
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        drawUi(world, list, kScreen);
        std::vector<ImDrawVert> vertices(list.VtxBuffer.begin(), list.VtxBuffer.end());
        ImGui::Render();
        return vertices;
    }
};

ImU32 rgba(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

TEST_F(UiDrawTest, ImageDrawsItsColourAndTheFilledPartOnly) {
    struct Case {
        FillMethod method;
        int origin;
        float fill;
        ImVec2 min, max;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 1, {100, 100}, {300, 200}},
        {FillMethod::Horizontal, 0, 0.25f, {100, 100}, {150, 200}},
        {FillMethod::Horizontal, 1, 0.25f, {250, 100}, {300, 200}},
        {FillMethod::Vertical, 0, 0.5f, {100, 150}, {300, 200}},  // from the bottom
        {FillMethod::Vertical, 1, 0.5f, {100, 100}, {300, 150}},  // from the top
    };
    GameObject& o = widget("Bar", {100, 100}, {200, 100});
    Image& image = o.addComponent<Image>();
    image.color = {1, 0, 0, 1};
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.setFillAmount(c.fill);
        std::vector<ImDrawVert> v = draw();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[0].col, rgba(255, 0, 0));
        EXPECT_FLOAT_EQ(v[0].pos.x, c.min.x);
        EXPECT_FLOAT_EQ(v[0].pos.y, c.min.y);
        EXPECT_FLOAT_EQ(v[2].pos.x, c.max.x);
        EXPECT_FLOAT_EQ(v[2].pos.y, c.max.y);
    }
    image.setFillAmount(0);
    EXPECT_TRUE(draw().empty());

    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = static_cast<int>(FillOrigin::RadialBottom);
    image.setFillAmount(0.5f);
    std::vector<ImDrawVert> half = draw();
    image.setFillAmount(1);
    std::vector<ImDrawVert> full = draw();
    EXPECT_GT(half.size(), 0u);
    EXPECT_GT(full.size(), half.size()) << "a full circle takes more of the fan than half of one";
    // Half a turn clockwise from the bottom covers the left half; anti-aliased edges add a little.
    float lowest = 0, rightmost = 0;
    for (const ImDrawVert& vert : half) {
        lowest = std::max(lowest, vert.pos.y);
        rightmost = std::max(rightmost, vert.pos.x);
    }
    EXPECT_NEAR(lowest, 200, 3.0f);
    EXPECT_NEAR(rightmost, 200, 3.0f);
}

TEST_F(UiDrawTest, ButtonShowsInteractableOrDisabledTintAtItsScale) {
    GameObject& o = world.createObject("Button", &canvasObject);
    o.addComponent<UiRect>().sizeDelta = {100, 50};
    o.addComponent<Image>().color = {1, 1, 1, 1};
    Button& button = o.addComponent<Button>();
    button.normalColor = {0, 1, 0, 1};
    button.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(draw()[0].col, rgba(0, 255, 0));
    button.interactable = false;
    EXPECT_EQ(draw()[0].col, rgba(128, 128, 128, 128));

    o.transform().setLocalScale({1.2f, 1.2f, 1});
    std::vector<ImDrawVert> v = draw();
    EXPECT_FLOAT_EQ(v[2].pos.x - v[0].pos.x, 120);

    o.setActive(false);
    EXPECT_TRUE(draw().empty());
}

TEST_F(UiDrawTest, SliderAndToggleParts) {
    GameObject& s = widget("Slider", {0, 0}, {200, 20});
    Slider& slider = s.addComponent<Slider>();
    slider.setValue(0.5f);
    std::vector<ImDrawVert> v = draw();
    ASSERT_EQ(v.size(), 12u) << "track, fill, handle";
    EXPECT_FLOAT_EQ(v[4].pos.x, 0);
    EXPECT_FLOAT_EQ(v[6].pos.x, 100) << "the fill ends at the value";
    EXPECT_FLOAT_EQ(v[8].pos.x, 100 - 10) << "the handle, as wide as the track is high, is centred on it";
    EXPECT_FLOAT_EQ(v[10].pos.x, 100 + 10);
    world.destroy(s);
    world.runFrame();

    Toggle& toggle = widget("Toggle", {0, 0}, {40, 40}).addComponent<Toggle>();
    EXPECT_EQ(draw().size(), 4u);
    toggle.setIsOn(true);
    EXPECT_EQ(draw().size(), 8u);
}

TEST_F(UiDrawTest, LabelDrawsEachRunInItsColourAndScale) {
    Label& label = widget("Title", {0, 0}, {540, 100}).addComponent<Label>();
    label.text = "Level";
    label.color = {1, 1, 1, 1};
    std::vector<ImDrawVert> plain = draw();
    ASSERT_EQ(plain.size(), 5u * 4u) << "one quad per glyph";

    label.richText = true;
    label.text = "Le<color=#FF0000>vel</color>";
    std::vector<ImDrawVert> rich = draw();
    ASSERT_EQ(rich.size(), plain.size());
    EXPECT_EQ(rich[0].col, rgba(255, 255, 255));
    EXPECT_EQ(rich.back().col, rgba(255, 0, 0));

    label.text = "<size=48>Level</size>";
    std::vector<ImDrawVert> big = draw();
    auto width = [](const std::vector<ImDrawVert>& v) { return v.back().pos.x - v.front().pos.x; };
    EXPECT_NEAR(width(big), 2 * width(plain), 2.0f) << "twice the size, twice as wide";

    label.text = "<b>Level</b>";
    EXPECT_NE(width(draw()), width(plain)) << "bold draws with its own, wider font";
}

}  // namespace
}  // namespace engine::testing
