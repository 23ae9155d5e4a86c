// The UI in the window: presses that arrive as SDL mouse events reach buttons through the
// window's input path, images are drawn over the 3D view as far as their fill goes, and labels
// use the UI fonts while the window is open. Images draw arrows and frames; the current choice of
// a row reads as selected, not greyed out.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/imgui/ui_fonts.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_host.h"
#include "tests/engine/window/virtual_display.h"
#include "tests/engine/window/window_capture.h"

namespace engine {

// Notes each call a button binding makes.
class PressRecorder : public Component {
public:
    std::vector<std::string> calls;
    void Pressed(std::string which) { calls.push_back(std::move(which)); }
    static void reflect(TypeBuilder<PressRecorder>& type) { type.operation("Pressed", &PressRecorder::Pressed); }
};
[[maybe_unused]] static const auto& kPressRecorderType = TypeRegistry::instance().add<PressRecorder>("PressRecorder");

namespace {

// Pushes left-button presses (down and up) at window points, one point per frame from frame 2.
class MousePresser : public Component {
public:
    std::vector<Vector2> points;
    int frame = 0;
    void update() override {
        ++frame;
        size_t next = static_cast<size_t>(frame - 2);
        if (frame < 2 || next >= points.size()) return;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.which = 0;
            event.button.x = static_cast<Sint32>(points[next].x);
            event.button.y = static_cast<Sint32>(points[next].y);
            SDL_PushEvent(&event);
        }
    }
};

// Pushes one key press (down and up) per frame from frame 2.
class KeyPresser : public Component {
public:
    std::vector<SDL_Keycode> keys;
    int frame = 0;
    void update() override {
        ++frame;
        size_t next = static_cast<size_t>(frame - 2);
        if (frame < 2 || next >= keys.size()) return;
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = keys[next];
            SDL_PushEvent(&event);
        }
    }
};

// Notes the font labels are drawn with while the window runs.
class FontWitness : public Component {
public:
    std::string regularName, boldName;
    void update() override {
        const UiFonts& fonts = uiFonts();
        regularName = fonts.regular ? fonts.regular->GetDebugName() : "";
        boldName = fonts.bold ? fonts.bold->GetDebugName() : "";
    }
};

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    int channel(int x, int y, int c) const {
        return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                    static_cast<size_t>(c)];
    }
    int red(int x, int y) const { return channel(x, y, 0); }
    int blue(int x, int y) const { return channel(x, y, 2); }
};

// A window of half the canvas's reference size (so one reference pixel is half a window pixel)
// over an empty, black 3D view.
class WindowUi : public ::testing::Test {
protected:
    static constexpr int kWidth = 270, kHeight = 480;

    void SetUp() override {
        const std::string& problem = testing::virtualDisplayProblem();
        if (problem.rfind("Xvfb is not installed", 0) == 0) GTEST_SKIP() << problem;
        ASSERT_EQ(problem, "");
        world_ = std::make_unique<World>();
        canvas_ = &world_->createObject("canvas");
        canvas_->addComponent<Canvas>();
        host_ = &world_->createObject("host");
        recorder_ = &host_->addComponent<PressRecorder>();
    }
    void TearDown() override {
        if (world_) UiSystem::release(*world_);
    }

    // A widget covering the given fraction of the screen (anchors from the top left).
    GameObject& widget(const std::string& name, Vector2 from, Vector2 to) {
        GameObject& object = world_->createObject(name, canvas_);
        UiRect& rect = object.addComponent<UiRect>();
        rect.anchorMin = from;
        rect.anchorMax = to;
        rect.sizeDelta = {0, 0};
        return object;
    }
    Button& button(const std::string& name, Vector2 from, Vector2 to) {
        Button& b = widget(name, from, to).addComponent<Button>();
        UiBinding binding;
        binding.target = host_;
        binding.component = "PressRecorder";
        binding.operation = "Pressed";
        binding.argumentKind = BindingArgumentKind::String;
        binding.stringArgument = name;
        b.onClick = {binding};
        return b;
    }

    Shot run(int frames) {
        Shot shot;
        if (auto capture = engine::testing::captureWindow(*world_, kWidth, kHeight, frames)) {
            shot.width = capture->width;
            shot.height = capture->height;
            shot.rgba = std::move(capture->rgba);
        }
        return shot;
    }

    std::unique_ptr<World> world_;
    GameObject* canvas_ = nullptr;
    GameObject* host_ = nullptr;
    PressRecorder* recorder_ = nullptr;
};

TEST_F(WindowUi, MousePressesCallAButtonsOperationOnceAndNothingOnADisabledButton) {
    button("left", {0, 0}, {0.5f, 0.5f});
    button("right", {0.5f, 0}, {1, 0.5f}).interactable = false;
    auto& presser = world_->createObject("presser").addComponent<MousePresser>();
    presser.points = {
        {kWidth * 0.25f, kHeight * 0.25f},  // on the left button
        {kWidth * 0.75f, kHeight * 0.25f},  // on the disabled right button
        {kWidth * 0.5f, kHeight * 0.75f},   // below both
    };
    run(8);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"left"}));
}

// Digit keys bound to a row press the row's shown buttons left to right, skipping a hidden one
// and a key past the last shown button; Escape calls its own binding.
TEST_F(WindowUi, DigitKeysPressTheShownButtonsOfARowInOrderAndEscapeCallsTheBackAction) {
    GameObject& row = widget("row", {0, 0.8f}, {1, 1});
    for (const char* name : {"hidden", "first", "second", "third"}) {
        Button& b = button(name, {0, 0}, {0.25f, 1});
        b.transform().setParent(&row.transform(), false);
    }
    row.transform().children()[0]->gameObject().setActive(false);
    for (int position = 0; position < 4; ++position) {
        KeyBinding& key = row.addComponent<KeyBinding>();
        key.key = digitKey(1 + position);
        key.row = &row;
        key.rowPosition = position;
    }
    KeyBinding& back = canvas_->addComponent<KeyBinding>();
    back.key = kKeyEscape;
    UiBinding binding;
    binding.target = host_;
    binding.component = "PressRecorder";
    binding.operation = "Pressed";
    binding.argumentKind = BindingArgumentKind::String;
    binding.stringArgument = "back";
    back.bindings = {binding};

    auto& presser = world_->createObject("presser").addComponent<KeyPresser>();
    presser.keys = {SDLK_2, SDLK_1, SDLK_4, SDLK_ESCAPE, SDLK_3};
    run(9);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"second", "first", "back", "third"}));
}

TEST_F(WindowUi, AnImagesFillAmountIsTheFractionOfItThatIsDrawn) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, static_cast<int>(FillOrigin::Left), 0.25f},
        {FillMethod::Horizontal, static_cast<int>(FillOrigin::Right), 0.6f},
        {FillMethod::Vertical, static_cast<int>(FillOrigin::Bottom), 0.5f},
    };
    Image& image = widget("bar", {0, 0}, {1, 1}).addComponent<Image>();
    image.color = {1, 0, 0, 1};
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.setFillAmount(c.amount);
        Shot shot = run(2);
        ASSERT_EQ(shot.width, kWidth);
        bool horizontal = c.method == FillMethod::Horizontal;
        int length = horizontal ? kWidth : kHeight;
        int drawn = 0;
        for (int i = 0; i < length; ++i) {
            int red = horizontal ? shot.red(i, kHeight / 2) : shot.red(kWidth / 2, i);
            if (red > 128) ++drawn;
        }
        SCOPED_TRACE(::testing::Message() << "fill " << c.amount << " origin " << c.origin);
        EXPECT_NEAR(drawn, c.amount * static_cast<float>(length), 2.0);
        // The filled part starts at the origin's edge: left, right or bottom.
        int atOrigin =
            horizontal ? shot.red(c.origin == 0 ? 1 : kWidth - 2, kHeight / 2) : shot.red(kWidth / 2, kHeight - 2);
        int atFarEnd = horizontal ? shot.red(c.origin == 0 ? kWidth - 2 : 1, kHeight / 2) : shot.red(kWidth / 2, 1);
        EXPECT_GT(atOrigin, 200);
        EXPECT_LT(atFarEnd, 30);
    }
}

// Four quarters of the window, each 135 x 240 pixels: an arrow pointing down; the current choice
// of a row (not interactable, with a selected frame); a plainly disabled button; and a pressable
// button whose image carries a frame of its own.
TEST_F(WindowUi, ArrowsFramesAndTheSelectedLookAreDrawnWhereTheyBelong) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Image& arrow = widget("arrow", {0, 0}, {0.5f, 0.5f}).addComponent<Image>();
    arrow.color = red;
    arrow.shape = ImageShape::ArrowDown;

    GameObject& selected = widget("selected", {0.5f, 0}, {1, 0.5f});
    Image& selectedImage = selected.addComponent<Image>();
    selectedImage.color = red;
    selectedImage.outlineWidth = 10;  // 5 window pixels
    Button& selectedButton = selected.addComponent<Button>();
    selectedButton.interactable = false;
    selectedButton.disabledColor = Color::white();
    selectedButton.disabledOutline = blue;

    GameObject& disabled = widget("disabled", {0, 0.5f}, {0.5f, 1});
    disabled.addComponent<Image>().color = red;
    disabled.addComponent<Button>().interactable = false;

    GameObject& framed = widget("framed", {0.5f, 0.5f}, {1, 1});
    Image& framedImage = framed.addComponent<Image>();
    framedImage.color = blue;
    framedImage.outlineColor = red;
    framedImage.outlineWidth = 10;
    framed.addComponent<Button>();

    Shot shot = run(2);
    ASSERT_EQ(shot.width, kWidth);
    struct Probe {
        const char* what;
        int x, y;
        bool red, blue;
    };
    const Probe probes[] = {
        {"arrow shaft, top middle", 67, 4, true, false},
        {"arrow beside its shaft, top left", 8, 8, false, false},
        {"arrow head's wide end, left", 10, 114, true, false},
        {"beside the arrow's tip, bottom left", 8, 234, false, false},
        {"arrow tip", 67, 228, true, false},
        {"selected choice, middle: its own colour", 202, 120, true, false},
        {"selected choice, edge: the frame", 137, 120, false, true},
        {"framed button, edge: the frame", 137, 360, true, false},
        {"framed button, middle", 202, 360, false, true},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(shot.red(p.x, p.y) > 200, p.red) << shot.red(p.x, p.y);
        EXPECT_EQ(shot.blue(p.x, p.y) > 200, p.blue) << shot.blue(p.x, p.y);
    }
    // A disabled button without a selected frame is greyed: half as bright as its colour.
    EXPECT_LT(shot.red(67, 360), 150);
    EXPECT_GT(shot.red(67, 360), 60);
}

TEST_F(WindowUi, LabelsUseDejaVuWhileTheWindowIsOpen) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "DejaVu is not installed";
    widget("title", {0, 0}, {1, 0.2f}).addComponent<Label>().text = "Brannock";
    auto& witness = world_->createObject("witness").addComponent<FontWitness>();
    run(2);
    EXPECT_EQ(witness.regularName.rfind("DejaVuSans.ttf", 0), 0u) << witness.regularName;
    EXPECT_EQ(witness.boldName.rfind("DejaVuSans-Bold.ttf", 0), 0u) << witness.boldName;
    EXPECT_EQ(uiFonts().regular, nullptr) << "the fonts die with the window's atlas";
}

}  // namespace
}  // namespace engine
