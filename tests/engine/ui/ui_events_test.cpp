// Presses and keys delivered through the event system to buttons, sliders, toggles and handlers.
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/modal.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

using Calls = std::vector<std::string>;

// The button covers x 100 to 300 and y 100 to 180, so (150, 120) lands inside. Exact comparison of
// the whole list checks order, arguments and call count at once: a binding called twice would add
// an entry and fail.
TEST_F(UiFixture, ButtonPressCallsEachBindingOnceInOrderWithItsArgument) {
    Button& button = widget("Button", {100, 100}, {200, 80}).addComponent<Button>();
    // bind() sets only the kind of argument; the value itself has to be filled in on the returned
    // binding before it is put in the button's list.
    UiBinding withInt = bind("TakeInt", BindingArgumentKind::Int);
    withInt.intArgument = 3;
    UiBinding withString = bind("TakeString", BindingArgumentKind::String);
    withString.stringArgument = "Car";
    button.onClick = {withInt, bind("Ping"), withString};

    press({150, 120});
    EXPECT_EQ(recorder.calls, (Calls{"TakeInt 3", "Ping", "TakeString Car"}));

    // The recorder keeps adding to one list, so it is emptied before checking that the misses add
    // nothing.
    recorder.calls.clear();
    press({99, 120});   // just outside the left edge
    press({150, 181});  // just below the bottom edge
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(UiFixture, NonInteractableButtonSwallowsThePressAndCallsNothing) {
    // This widget fills the screen and is created first, so the button drawn later lies above it.
    // If the disabled button let the press through, "TakeString below" would be recorded and the
    // empty check would fail.
    GameObject& below = widget("Below", {0, 0}, {540, 960});
    below.addComponent<PointerDownHandler>().onPointerDown = {bind("TakeString", BindingArgumentKind::String)};
    below.getComponent<PointerDownHandler>()->onPointerDown[0].stringArgument = "below";
    Button& button = widget("Button", {100, 100}, {200, 80}).addComponent<Button>();
    button.onClick = {bind("Ping")};
    button.interactable = false;

    press({150, 120});
    EXPECT_TRUE(recorder.calls.empty());

    // The same press on the same button now works, which shows that the flag alone held it back
    // and that the position was right.
    button.interactable = true;
    press({150, 120});
    EXPECT_EQ(recorder.calls, (Calls{"Ping"}));
}

TEST_F(UiFixture, TopMostWidgetTakesThePress) {
    // Two buttons over the same point: the later sibling draws on top; a higher canvas beats both.
    Button& first = widget("First", {0, 0}, {300, 300}).addComponent<Button>();
    // This button spans 0 to 300 on both axes and the next one 100 to 400, so (150, 150) is in
    // both and (50, 50) only in the first.
    first.onClick = {bind("TakeInt", BindingArgumentKind::Int)};
    first.onClick[0].intArgument = 1;
    Button& second = widget("Second", {100, 100}, {300, 300}).addComponent<Button>();
    // The list is copied, so changing the argument to 2 here leaves the first button's at 1, and
    // the recorded number tells which button answered.
    second.onClick = first.onClick;
    second.onClick[0].intArgument = 2;

    press({150, 150});  // both
    press({50, 50});    // first only
    EXPECT_EQ(recorder.calls, (Calls{"TakeInt 2", "TakeInt 1"}));

    recorder.calls.clear();
    GameObject& popupCanvas = world.createObject("Popup");
    popupCanvas.addComponent<Canvas>().sortOrder = 5;
    GameObject& backdrop = world.createObject("Backdrop", &popupCanvas);
    UiRect& rect = backdrop.addComponent<UiRect>();
    // Anchors at opposite corners with a zero sizeDelta stretch the rect over the whole canvas, so
    // the press at (150, 150) is bound to meet it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    // The backdrop has no button or handler, so this flag is what makes its rect take presses.
    rect.raycastTarget = true;
    press({150, 150});
    EXPECT_TRUE(recorder.calls.empty()) << "a raycast-target backdrop above keeps presses off the screen below";

    popupCanvas.setActive(false);
    press({150, 150});
    EXPECT_EQ(recorder.calls, (Calls{"TakeInt 2"})) << "an inactive canvas takes nothing";
}

// A shown dialog holds the screen: the menu below it (START under the backdrop, its Enter key)
// answers nothing until it goes, while the dialog's own button and key, and a notice drawn on a
// higher canvas, still answer.
TEST_F(UiFixture, AShownDialogKeepsPressesAndKeysOffTheScreenBelowIt) {
    // Gives each button a one-entry list that records its own name, so a failed check shows which
    // one answered.
    auto named = [&](const std::string& name) {
        UiBinding b = bind("TakeString", BindingArgumentKind::String);
        b.stringArgument = name;
        return std::vector<UiBinding>{b};
    };
    // START fills the whole screen, so a press that gets past the dialog anywhere is recorded as
    // "start" instead of vanishing unnoticed.
    Button& start = widget("Start", {0, 0}, {540, 960}).addComponent<Button>();
    start.onClick = named("start");
    // This binding sits on the canvas, outside the dialog, and uses the same key as the dialog's
    // own binding further down. One Enter press therefore shows which of the two is allowed to
    // answer.
    KeyBinding& startKey = canvasObject.addComponent<KeyBinding>();
    startKey.key = kKeyReturn;
    startKey.button = &start;

    // The dialog covers x 100 to 440 and y 300 to 600. Its Ok button is placed from the dialog's
    // corner, so it covers x 200 to 340 and y 500 to 560 on screen, and (270, 530) hits its
    // centre.
    GameObject& dialog = widget("Dialog", {100, 300}, {340, 300});
    dialog.addComponent<Modal>();
    Button& ok = widget("Ok", {100, 200}, {140, 60}, &dialog).addComponent<Button>();
    ok.onClick = named("ok");
    KeyBinding& okKey = dialog.addComponent<KeyBinding>();
    okKey.key = kKeyReturn;
    okKey.button = &ok;

    GameObject& noticeCanvas = world.createObject("NoticeCanvas");
    noticeCanvas.addComponent<Canvas>().sortOrder = 5;
    // The notice is a strip over the top 60 pixels, clear of the dialog's rect. It answers because
    // its canvas has the higher sortOrder, although it is not part of the dialog.
    widget("Notice", {0, 0}, {540, 60}, &noticeCanvas).addComponent<Button>().onClick = named("notice");

    struct Step {
        Vector2 press;
        const char* call;  // nullptr: nothing answers
    };
    const Step steps[] = {
        {{270, 800}, nullptr},  // START below the backdrop
        {{150, 350}, nullptr},  // on the dialog, beside its button
        {{270, 530}, "ok"},     // the dialog's button
        {{270, 30}, "notice"},  // drawn above the dialog
    };
    for (const Step& step : steps) {
        // Cleared for each step, so a call left from an earlier press can't satisfy or spoil the
        // next comparison.
        recorder.calls.clear();
        press(step.press);
        EXPECT_EQ(recorder.calls, step.call ? Calls{std::string("TakeString ") + step.call} : Calls{})
            << step.press.x << ", " << step.press.y;
    }
    // The point is 200 pixels below the dialog's bottom edge at 600, yet the dialog is returned:
    // an enabled Modal takes presses beyond its own rect.
    EXPECT_EQ(ui.widgetAt(world, {270, 800}, kScreen), &dialog) << "the backdrop takes the press";

    recorder.calls.clear();
    // keyDown only queues the key; the frame that follows delivers it.
    ui.keyDown(kKeyReturn);
    world.runFrame();
    EXPECT_EQ(recorder.calls, (Calls{"TakeString ok"})) << "only the dialog's key answers";

    // Hiding the dialog must free both routes, so the press and the key are each tried and "start"
    // is expected twice. press() runs its own frame, so the key arrives in a later one.
    dialog.setActive(false);
    recorder.calls.clear();
    press({270, 800});
    ui.keyDown(kKeyReturn);
    world.runFrame();
    EXPECT_EQ(recorder.calls, (Calls{"TakeString start", "TakeString start"})) << "the screen answers again";

    dialog.setActive(true);
    // The dialog is visible again but its Modal is off. The press at y 800 is outside its rect, so
    // it reaches START as if the panel were an ordinary widget.
    dialog.getComponent<Modal>()->setEnabled(false);
    recorder.calls.clear();
    press({270, 800});
    EXPECT_EQ(recorder.calls, (Calls{"TakeString start"})) << "a panel without an enabled Modal holds nothing";

    dialog.addComponent<Modal>();  // a second one, switched on: the panel's first Modal decides
    recorder.calls.clear();
    press({270, 800});
    EXPECT_EQ(recorder.calls, (Calls{"TakeString start"})) << "the panel's own Modal is still off";
}

// The slider covers x 100 to 300 and y 0 to 40. At x 150 the fraction is 50 / 200 = 0.25, which
// gives 2.5 of 10 from the left and 7.5 from the right. Screen y grows downwards, so BottomToTop
// measures from y 40: (40 - 30) / 40 is 0.25 as well.
TEST_F(UiFixture, SliderPressSetsValueFromPositionAndNotifies) {
    struct Case {
        SliderDirection direction;
        bool wholeNumbers;
        Vector2 point;
        float expected;
    };
    const Case cases[] = {
        {SliderDirection::LeftToRight, false, {100 + 50, 20}, 2.5f},  // a quarter of 0..10
        {SliderDirection::RightToLeft, false, {100 + 50, 20}, 7.5f},
        {SliderDirection::LeftToRight, true, {100 + 58, 20}, 3.0f},  // 2.9 rounds to 3
        {SliderDirection::BottomToTop, false, {150, 30}, 2.5f},      // 10 px up from the bottom of 40
        {SliderDirection::TopToBottom, false, {150, 30}, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        GameObject& o = widget("Slider", {100, 0}, {200, 40});
        Slider& slider = o.addComponent<Slider>();
        // minValue is left at its default, and the expected values count on it being 0.
        slider.maxValue = 10;
        slider.wholeNumbers = c.wholeNumbers;
        slider.direction = c.direction;
        slider.onValueChanged = {bind("TakeFloat")};
        recorder.calls.clear();
        press(c.point);
        EXPECT_FLOAT_EQ(slider.value(), c.expected);
        // std::to_string writes six decimals here and in the recorder, so 2.5 is compared as
        // "TakeFloat 2.500000". The callback must pass the final value, after rounding and
        // reversal.
        EXPECT_EQ(recorder.calls, (Calls{"TakeFloat " + std::to_string(c.expected)}));
        // The slider is destroyed and a frame run before the next case puts another on the same
        // rect, so cases don't pile up over one point.
        world.destroy(o);
        world.runFrame();
    }
}

// The slider is 100 pixels wide with its default range of 0 to 1, so pointer x divided by 100 is
// the expected value.
TEST_F(UiFixture, SliderDragFollowsThePointerUntilRelease) {
    Slider& slider = widget("Slider", {0, 0}, {100, 40}).addComponent<Slider>();
    ui.pointerDown({10, 20}, kScreen);
    ui.pointerMove({60, 20}, kScreen);
    // The press at 10 and the move to 60 are handled in the same frame, in order, so the value
    // ends at 0.6 and not 0.1.
    world.runFrame();
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    // The release position still counts: letting go at 80 sets 0.8. The later move to 20 would
    // give 0.2 if the drag were still held.
    ui.pointerUp({80, 20}, kScreen);
    ui.pointerMove({20, 20}, kScreen);
    world.runFrame();
    EXPECT_FLOAT_EQ(slider.value(), 0.8f) << "moves after release do not drag";
}

// Calls the setter directly, without a canvas, pointer or frame, so clamping, rounding and
// notification are checked apart from input handling.
TEST(SliderValue, SetterClampsRoundsAndNotifiesOnlyOnChange) {
    World world;
    GameObject& host = world.createObject("Host");
    CallRecorder& recorder = host.addComponent<CallRecorder>();
    Slider& slider = world.createObject("Slider").addComponent<Slider>();
    // Changing the limits does not move the stored value, which is still 0. The first case
    // therefore counts as a change, from 0 to 1.
    slider.minValue = 1;
    slider.maxValue = 5;
    UiBinding binding;
    binding.target = &host;
    binding.component = "CallRecorder";
    binding.operation = "TakeFloat";
    slider.onValueChanged = {binding};
    struct Case {
        bool whole;
        float set;
        float expected;
    };
    // The order matters: each expected value differs from the one before, so each case must
    // notify. NAN falls back to the minimum, 1, and follows 3 so that it too is a change. A case
    // repeating the previous result would break the count of five.
    const Case cases[] = {{false, -3, 1}, {false, 99, 5}, {false, 2.25f, 2.25f}, {true, 2.6f, 3}, {false, NAN, 1}};
    for (const Case& c : cases) {
        slider.wholeNumbers = c.whole;
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << "set " << c.set;
    }
    // 1 (from 0, clamped), 5, 2.25, 3, 1: five changes, each reported once.
    EXPECT_EQ(recorder.calls.size(), 5u);
    slider.setValue(1);
    EXPECT_EQ(recorder.calls.size(), 5u) << "setting the same value is no change";
}

// The toggle starts off, so the first press passes true and the second false.
TEST_F(UiFixture, TogglePressFlipsAndPassesTheNewState) {
    Toggle& toggle = widget("Toggle", {0, 0}, {50, 50}).addComponent<Toggle>();
    toggle.onValueChanged = {bind("TakeBool")};
    press({25, 25});
    press({25, 25});
    EXPECT_EQ(recorder.calls, (Calls{"TakeBool true", "TakeBool false"}));
    EXPECT_FALSE(toggle.isOn());

    toggle.interactable = false;
    press({25, 25});
    EXPECT_FALSE(toggle.isOn());
    // The count stays at two after both the ignored press and this silent change, so neither has
    // notified.
    toggle.setIsOnWithoutNotify(true);
    EXPECT_EQ(recorder.calls.size(), 2u);
}

TEST_F(UiFixture, PointerDownHandlerFiresAnywhereOnItsRectOnly) {
    GameObject& area = widget("StartArea", {0, 480}, {540, 480});
    area.addComponent<PointerDownHandler>().onPointerDown = {bind("Ping")};
    // The first and last points lie exactly on the rect's corners, so its edges count as inside.
    // The press at y 479 is one pixel above the top edge and must miss.
    for (Vector2 p : {Vector2{0, 480}, Vector2{270, 700}, Vector2{540, 960}}) press(p);
    EXPECT_EQ(recorder.calls.size(), 3u);
    press({270, 479});
    EXPECT_EQ(recorder.calls.size(), 3u);

    area.getComponent<PointerDownHandler>()->setEnabled(false);
    press({270, 700});
    EXPECT_EQ(recorder.calls.size(), 3u) << "a disabled handler takes no presses";
}

// Covers both ways a KeyBinding can act: pressing a button it points to, or calling its own list
// of bindings.
TEST_F(UiFixture, DigitKeyPressesItsFormButtonAndEscapeCallsBack) {
    std::vector<Button*> formButtons;
    for (int i = 1; i <= 3; ++i) {
        Button& b = widget("Form" + std::to_string(i), {60.0f * i, 800}, {50, 50}).addComponent<Button>();
        b.onClick = {bind("TakeInt", BindingArgumentKind::Int)};
        b.onClick[0].intArgument = i;
        // All the key bindings share the canvas object, so several components of this type on one
        // object must each be looked at.
        KeyBinding& key = canvasObject.addComponent<KeyBinding>();
        key.key = digitKey(i);
        key.button = &b;
        formButtons.push_back(&b);
    }
    KeyBinding& back = canvasObject.addComponent<KeyBinding>();
    back.key = kKeyEscape;
    back.bindings = {bind("TakeString", BindingArgumentKind::String)};
    back.bindings[0].stringArgument = "back";

    // The three keys are queued before one frame, so this also checks that they are answered in
    // the order pressed.
    ui.keyDown(digitKey(1));
    ui.keyDown(kKeyEscape);
    ui.keyDown(digitKey(9));  // bound to nothing
    world.runFrame();
    EXPECT_EQ(recorder.calls, (Calls{"TakeInt 1", "TakeString back"}));

    recorder.calls.clear();
    // Index 1 holds the second button, the one bound to digit 2.
    formButtons[1]->interactable = false;
    ui.keyDown(digitKey(2));
    world.runFrame();
    EXPECT_TRUE(recorder.calls.empty()) << "a key presses a button only as a finger would";
}

TEST_F(UiFixture, BrokenBindingsLogOneLineAndCallNothing) {
    GameObject& gone = world.createObject("Gone");
    UiBinding toGone = bind("Ping");
    // The pointer is taken while the object is alive and kept after it is destroyed below, so
    // invoke() has to notice that the target is gone before using it.
    toGone.target = &gone;
    UiBinding wrongType = bind("Ping");
    wrongType.component = "Nope";
    struct Case {
        UiBinding binding;
        std::string line;
    };
    world.destroy(gone);
    world.runFrame();
    const Case cases[] = {
        {bind("Missing"), "UI binding CallRecorder.Missing: CallRecorder has no operation Missing"},
        {wrongType, "UI binding Nope.Ping: Host has no Nope"},
        {toGone, "UI binding CallRecorder.Ping: its target object is gone"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so its lines belong to that binding alone.
        LogCapture log;
        EXPECT_FALSE(c.binding.invoke());
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(recorder.calls.empty());

    // A broken binding in a button's list does not stop the next one.
    Button& button = widget("Button", {0, 0}, {10, 10}).addComponent<Button>();
    // The broken binding comes first, so "Ping" can be recorded only if the list carries on after
    // the failure.
    button.onClick = {bind("Missing"), bind("Ping")};
    LogCapture log;
    press({5, 5});
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(recorder.calls, (Calls{"Ping"}));
}

TEST_F(UiFixture, PressesWaitForTheInputPhase) {
    Button& button = widget("Button", {0, 0}, {10, 10}).addComponent<Button>();
    button.onClick = {bind("Ping")};
    // Goes straight to pointerDown because press() would run the frame itself. There is no
    // pointerUp either, so the button must answer to the press alone, and holding it through a
    // second frame must not call again.
    ui.pointerDown({5, 5}, kScreen);
    EXPECT_TRUE(recorder.calls.empty());
    world.runFrame();
    EXPECT_EQ(recorder.calls.size(), 1u);
    world.runFrame();
    EXPECT_EQ(recorder.calls.size(), 1u) << "a press is delivered once";
}

}  // namespace
}  // namespace engine::testing
