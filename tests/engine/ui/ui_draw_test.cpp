// drawUi into a window-less ImGui context: what each widget adds to the draw list.
#include "engine/ui/imgui/ui_draw.h"

#include <imgui.h>

#include <cfloat>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/imgui/ui_fonts.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_picture.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_mesh.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

class UiDrawTest : public UiFixture {
protected:
    UiDrawTest() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // No imgui.ini: test processes run side by side and would read each other's half-written file.
        io.IniFilename = nullptr;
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
    world.destroy(toggle.gameObject());
    world.runFrame();

    // A thin track in a tall slider: the track and fill keep to the middle, the handle spans it.
    GameObject& tall = widget("TallSlider", {0, 0}, {200, 60});
    Slider& thin = tall.addComponent<Slider>();
    thin.trackThickness = 0.25f;
    thin.setValue(0.5f);
    v = draw();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].pos.y, 30 - 7.5f) << "the track's top";
    EXPECT_FLOAT_EQ(v[2].pos.y, 30 + 7.5f) << "the track's bottom";
    EXPECT_FLOAT_EQ(v[8].pos.y, 0) << "the handle's top";
    world.destroy(tall);
    world.runFrame();
}

// A switch reads as on or off at a glance: its track is the on colour with the knob at the right,
// or the off colour with the knob at the left, and its caption says which.
TEST_F(UiDrawTest, ASwitchShowsItsStateByColourKnobAndCaption) {
    Toggle& toggle = widget("Switch", {0, 0}, {120, 72}).addComponent<Toggle>();
    toggle.style = ToggleStyle::Switch;
    toggle.checkColor = {0, 1, 0, 1};
    toggle.offColor = {0.5f, 0.5f, 0.5f, 1};
    toggle.onCaption = "ON";
    toggle.offCaption = "OFF";
    auto knobCentreX = [](const std::vector<ImDrawVert>& v, ImU32 knob) {
        float sum = 0;
        int n = 0;
        for (const ImDrawVert& p : v)
            if (p.col == knob) sum += p.pos.x, ++n;
        return n ? sum / n : -1.0f;
    };
    std::vector<ImDrawVert> off = draw();
    std::vector<ImDrawVert> on;
    toggle.setIsOn(true);
    on = draw();
    bool offTrack = false, onTrack = false;
    for (const ImDrawVert& p : off) offTrack |= p.col == rgba(128, 128, 128);
    for (const ImDrawVert& p : on) onTrack |= p.col == rgba(0, 255, 0);
    EXPECT_TRUE(offTrack && onTrack);
    EXPECT_GT(knobCentreX(on, rgba(255, 255, 255)), knobCentreX(off, rgba(255, 255, 255)))
        << "the knob moves right when on";
    EXPECT_NE(on.size(), off.size()) << "\"ON\" and \"OFF\" draw different glyphs";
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

// The measure layout checks use headless is the width the window draws, and a label that wraps
// draws each of its lines inside its box.
TEST_F(UiDrawTest, LabelsDrawAsWideAsTheHeadlessMeasureSays) {
    for (bool bold : {false, true})
        for (const char* text : {"Level: 12", "LIGHTNING", "x 2147483647"}) {
            SCOPED_TRACE(text);
            float drawn = uiFonts().regular ? (bold ? uiFonts().bold : uiFonts().regular)->CalcTextSizeA(30, FLT_MAX, 0, text).x : 0;
            EXPECT_NEAR(drawn, TextMetrics::instance().width(text, 30, bold), 0.5f);
        }
    GameObject& box = widget("Tutorial", {20, 100}, {300, 120});
    Label& label = box.addComponent<Label>();
    label.text = "The road gives way to the sky: tap the plane";
    label.fontSize = 26;
    label.fit = TextFit::Wrap;
    std::vector<ImDrawVert> vertices = draw();
    ASSERT_FALSE(vertices.empty());
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const ImDrawVert& v : vertices) {
        left = std::min(left, v.pos.x);
        right = std::max(right, v.pos.x);
        top = std::min(top, v.pos.y);
        bottom = std::max(bottom, v.pos.y);
    }
    EXPECT_GE(left, 20 - 1.0f);
    EXPECT_LE(right, 320 + 1.0f);
    EXPECT_GT(bottom - top, 40) << "two lines";
}

// A picture of flat shapes becomes its mesh's triangles, each shape in its colour, later shapes on
// top; a shape that cannot be drawn is skipped and named.
TEST_F(UiDrawTest, AShapePictureDrawsEachShapeInItsColour) {
    GameObject& icon = widget("Icon", {100, 100}, {100, 50});
    icon.addComponent<UiMesh>();
    ShapePicture& picture = icon.addComponent<ShapePicture>();
    PictureShape body{.kind = "box", .at = {0, 0}, .size = {40, 20}, .color = {1, 0, 0, 1}};
    PictureShape wheel{.kind = "disc", .at = {10, -10}, .radius = 5, .color = {0, 0, 1, 1}};
    PictureShape sail{.kind = "polygon", .points = {{0, 0}, {10, 0}, {0, 20}}, .color = {0, 1, 0, 1}};
    PictureShape broken{.kind = "polygon", .points = {{0, 0}, {1, 1}}};
    picture.shapes = {body, wheel, sail, broken};
    LogCapture log;
    picture.build();
    const UiMesh& mesh = *icon.getComponent<UiMesh>();
    EXPECT_EQ(mesh.problem(), "");
    EXPECT_EQ(mesh.triangleCount(), 2u + 22u + 1u);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ShapePicture on Icon: shape 3 (polygon) cannot be drawn"}));
    std::vector<ImDrawVert> vertices = draw();
    ASSERT_EQ(vertices.size(), 3u * mesh.triangleCount());
    EXPECT_EQ(vertices.front().col, rgba(255, 0, 0));
    EXPECT_EQ(vertices.back().col, rgba(0, 255, 0)) << "the last shape is drawn last";
    // The box is 40 x 20 around the pivot, the widget's top-left corner (100, 100), y up.
    EXPECT_NEAR(vertices[0].pos.x, 80, 1e-3f);
    EXPECT_NEAR(vertices[0].pos.y, 110, 1e-3f);
}

TEST_F(UiDrawTest, MeshDrawsItsTrianglesWithTheirColoursAroundThePivot) {
    // A 200 x 200 widget at (100, 100); its pivot (the middle) is at (200, 200).
    GameObject& o = widget("Fan", {100, 100}, {200, 200});
    o.getComponent<UiRect>()->pivot = {0.5f, 0.5f};
    o.getComponent<UiRect>()->anchoredPosition = {200, 200};
    UiMesh& mesh = o.addComponent<UiMesh>();
    mesh.setGeometry({{0, 0}, {50, 0}, {0, 50}, {-50, 0}}, {0, 1, 2, 0, 2, 3},
                     {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}});
    std::vector<ImDrawVert> v = draw();
    ASSERT_EQ(v.size(), 6u) << "three corners per triangle";
    struct Corner {
        ImVec2 pos;
        ImU32 col;
    };
    const Corner expected[] = {
        {{200, 200}, rgba(255, 0, 0)},          {{250, 200}, rgba(0, 255, 0)},
        {{200, 150}, rgba(0, 0, 255)},  // +y is up the screen
        {{200, 200}, rgba(255, 0, 0)},          {{200, 150}, rgba(0, 0, 255)},
        {{150, 200}, rgba(255, 255, 255, 128)},
    };
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_FLOAT_EQ(v[i].pos.x, expected[i].pos.x) << i;
        EXPECT_FLOAT_EQ(v[i].pos.y, expected[i].pos.y) << i;
        EXPECT_EQ(v[i].col, expected[i].col) << i;
    }

    // Twice the scale spreads the same triangles twice as far from the pivot.
    o.transform().setLocalScale({2, 2, 1});
    v = draw();
    EXPECT_FLOAT_EQ(v[1].pos.x, 300);
    EXPECT_FLOAT_EQ(v[2].pos.y, 100);
    o.transform().setLocalScale({1, 1, 1});

    // Faulty geometry is reported and its bad triangles skipped; the good one still draws.
    LogCapture log;
    mesh.setGeometry({{0, 0}, {50, 0}, {0, 50}}, {0, 1, 2, 0, 2, 7}, {});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("outside the 3 vertices"), std::string::npos) << log.lines()[0];
    v = draw();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].col, rgba(255, 255, 255)) << "a vertex without a colour is white";
    mesh.triangles = {0, 1};
    EXPECT_NE(mesh.problem().find("not a whole number"), std::string::npos);
    EXPECT_TRUE(draw().empty());
}

TEST_F(UiDrawTest, TurnedWidgetsDrawTurnedAboutTheirPivotAndCarryTheirChildren) {
    // An image 100 wide and 20 high whose pivot sits at its left end, at (200, 300).
    GameObject& arm = widget("Arm", {200, 300}, {100, 20});
    arm.getComponent<UiRect>()->pivot = {0, 0.5f};
    arm.addComponent<Image>().color = {1, 1, 1, 1};
    // A 10 x 10 child image in the middle of the arm's far end.
    GameObject& tip = widget("Tip", {0, 0}, {10, 10}, &arm);
    UiRect& tipRect = *tip.getComponent<UiRect>();
    tipRect.anchorMin = tipRect.anchorMax = {1, 0.5f};
    tipRect.pivot = {0.5f, 0.5f};
    tip.addComponent<Image>().color = {1, 0, 0, 1};

    struct Case {
        float degrees;
        ImVec2 farEnd;  // where the arm's right edge middle lands
    };
    const Case cases[] = {
        {0, {300, 300}},
        {90, {200, 200}},  // counterclockwise as seen: the arm points up the screen
        {-90, {200, 400}},
        {180, {100, 300}},
    };
    for (const Case& c : cases) {
        arm.transform().setLocalRotation(Quaternion::angleAxis(c.degrees, {0, 0, 1}));
        std::vector<ImDrawVert> v = draw();
        ASSERT_EQ(v.size(), 8u) << c.degrees;
        // The arm's corners, in order top-left, top-right, bottom-right, bottom-left.
        ImVec2 farEnd((v[1].pos.x + v[2].pos.x) / 2, (v[1].pos.y + v[2].pos.y) / 2);
        EXPECT_NEAR(farEnd.x, c.farEnd.x, 1e-3f) << c.degrees;
        EXPECT_NEAR(farEnd.y, c.farEnd.y, 1e-3f) << c.degrees;
        ImVec2 pivotEnd((v[0].pos.x + v[3].pos.x) / 2, (v[0].pos.y + v[3].pos.y) / 2);
        EXPECT_NEAR(pivotEnd.x, 200, 1e-3f) << "the pivot stays put";
        EXPECT_NEAR(pivotEnd.y, 300, 1e-3f);
        // The arm stays 100 long and 20 wide.
        EXPECT_NEAR(std::hypot(v[1].pos.x - v[0].pos.x, v[1].pos.y - v[0].pos.y), 100, 1e-3f);
        EXPECT_NEAR(std::hypot(v[3].pos.x - v[0].pos.x, v[3].pos.y - v[0].pos.y), 20, 1e-3f);
        // The child rides along: its centre is at the arm's far end.
        ImVec2 tipCentre((v[4].pos.x + v[6].pos.x) / 2, (v[4].pos.y + v[6].pos.y) / 2);
        EXPECT_NEAR(tipCentre.x, c.farEnd.x, 1e-3f) << c.degrees;
        EXPECT_NEAR(tipCentre.y, c.farEnd.y, 1e-3f) << c.degrees;
    }

    // The child's own turn composes with its parent's: turned -90 inside an arm turned 90, it
    // is back square with the screen, at the arm's far end.
    arm.transform().setLocalRotation(Quaternion::angleAxis(90, {0, 0, 1}));
    tip.transform().setLocalRotation(Quaternion::angleAxis(-90, {0, 0, 1}));
    std::vector<ImDrawVert> v = draw();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_NEAR(v[4].pos.x, 195, 1e-3f);
    EXPECT_NEAR(v[4].pos.y, 195, 1e-3f);
    EXPECT_NEAR(v[6].pos.x, 205, 1e-3f);
    EXPECT_NEAR(v[6].pos.y, 205, 1e-3f);

    // Labels turn too: a label on a turned widget keeps its glyphs' shape but runs up the screen.
    arm.transform().setLocalRotation(Quaternion::identity());
    tip.transform().setLocalRotation(Quaternion::identity());
    world.destroy(tip);
    world.runFrame();
    arm.getComponent<Image>()->setEnabled(false);
    Label& label = arm.addComponent<Label>();
    label.text = "ab";
    std::vector<ImDrawVert> flat = draw();
    arm.transform().setLocalRotation(Quaternion::angleAxis(90, {0, 0, 1}));
    std::vector<ImDrawVert> turned = draw();
    ASSERT_EQ(turned.size(), flat.size());
    ASSERT_FALSE(flat.empty());
    for (size_t i = 0; i < flat.size(); ++i) {
        // Turning (dx, dy) from the pivot by 90 degrees counterclockwise on a y-down screen.
        float dx = flat[i].pos.x - 200, dy = flat[i].pos.y - 300;
        EXPECT_NEAR(turned[i].pos.x, 200 + dy, 1e-3f) << i;
        EXPECT_NEAR(turned[i].pos.y, 300 - dx, 1e-3f) << i;
    }
}

}  // namespace
}  // namespace engine::testing
