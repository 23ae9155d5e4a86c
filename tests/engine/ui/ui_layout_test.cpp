// Widget rectangles from anchors, offsets, pivots, nesting, local scale, rows and the canvas scale.
#include "engine/ui/button.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/ui_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

void expectRect(const ScreenRect& r, Vector2 min, Vector2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST_F(UiFixture, LayoutFromAnchorsPivotAndOffsets) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Vector2 expectMin, expectMax;
    };
    const Case cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {220, 455}, {320, 505}},
        {"top-left corner, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"bottom-right pivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {440, 910}, {540, 960}},
        {"stretched full width, 40 high at the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40}, {0, 0}, {540, 40}},
        {"stretched with a 10 px margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10}, {530, 950}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = world.createObject(c.name, &canvasObject);
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.size;
        expectRect(layoutOf(o, kScreen).rect, c.expectMin, c.expectMax);
    }
}

TEST_F(UiFixture, LayoutNestsAndScalesAboutThePivot) {
    GameObject& panel = widget("Panel", {100, 200}, {200, 100});
    GameObject& child = widget("Child", {10, 10}, {50, 20}, &panel);
    expectRect(layoutOf(child, kScreen).rect, {110, 210}, {160, 230});

    // A centred button at scale 1.2 grows about its centre.
    GameObject& button = world.createObject("Button", &canvasObject);
    button.addComponent<UiRect>().sizeDelta = {100, 50};
    button.transform().setLocalScale({1.2f, 1.2f, 1});
    expectRect(layoutOf(button, kScreen).rect, {210, 450}, {330, 510});

    // Scaling the panel (pivot top-left) scales its child's offset and size too.
    panel.transform().setLocalScale({2, 2, 1});
    expectRect(layoutOf(panel, kScreen).rect, {100, 200}, {500, 400});
    expectRect(layoutOf(child, kScreen).rect, {120, 220}, {220, 260});

    // An object with no UiRect groups its children under its parent's rect.
    GameObject& group = world.createObject("Group", &canvasObject);
    GameObject& inGroup = widget("InGroup", {10, 10}, {50, 20}, &group);
    expectRect(layoutOf(inGroup, kScreen).rect, {10, 10}, {60, 30});
}

TEST_F(UiFixture, CanvasScalesReferencePixelsToTheScreen) {
    GameObject& corner = widget("Corner", {10, 20}, {100, 50});
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 2},  // same shape, twice the size
        {{1080, 960}, 0, 2},      // width rules
        {{1080, 960}, 1, 1},      // height rules
        {{1080, 960}, 0.5f, 1.41421356f},
    };
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.scale, 1e-4f);
        WidgetLayout l = layoutOf(corner, c.screen);
        expectRect(l.rect, Vector2{10, 20} * c.scale, Vector2{110, 70} * c.scale);
    }
    canvas.referenceResolution = {0, 0};
    EXPECT_EQ(canvas.scaleFactor({1080, 1920}), 1.0f) << "a broken reference size does not divide by zero";
}

// A canvas that fits the screen turns its reference with the screen and keeps all of it on screen:
// the short side of the screen spans the reference's short side.
TEST_F(UiFixture, AFittingCanvasTurnsWithTheScreenAndKeepsItsReferenceOnScreen) {
    canvas.fitScreen = true;
    struct Case {
        Vector2 screen;
        Vector2 reference;
        float scale;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}, 1},        {{360, 640}, {540, 960}, 2.0f / 3},
        {{390, 844}, {540, 960}, 390.0f / 540}, // a tall phone: width rules, the height grows
        {{768, 1024}, {540, 960}, 1024.0f / 960},  // a tablet: height rules
        {{960, 540}, {960, 540}, 1},        {{1280, 720}, {960, 540}, 1280.0f / 960},
        {{844, 390}, {960, 540}, 390.0f / 540},
    };
    GameObject& bottomRight = widget("BottomRight", {0, 0}, {100, 50});
    bottomRight.getComponent<UiRect>()->anchorMin = bottomRight.getComponent<UiRect>()->anchorMax = {1, 1};
    bottomRight.getComponent<UiRect>()->pivot = {1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.screen.x)) + " x " + std::to_string(int(c.screen.y)));
        EXPECT_EQ(canvas.referenceFor(c.screen).x, c.reference.x);
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.scale, 1e-4f);
        const Vector2 onScreen = c.screen * (1 / c.scale);
        EXPECT_GE(onScreen.x + 1e-3f, c.reference.x);
        EXPECT_GE(onScreen.y + 1e-3f, c.reference.y);
        expectRect(layoutOf(bottomRight, c.screen).rect, c.screen - Vector2{100, 50} * c.scale, c.screen);
    }
}

TEST_F(UiFixture, ScaledButtonHitsBigger) {
    GameObject& o = world.createObject("Button", &canvasObject);
    o.addComponent<UiRect>().sizeDelta = {100, 50};
    o.addComponent<Button>();
    Vector2 justOutside{270 + 55, 480};
    EXPECT_EQ(ui.widgetAt(world, justOutside, kScreen), nullptr);
    o.transform().setLocalScale({1.2f, 1.2f, 1});
    EXPECT_EQ(ui.widgetAt(world, justOutside, kScreen), &o);
}

// A row centres its shown children whatever their own horizontal anchors, keeps their vertical
// placement, skips switched-off ones, and a press finds a child where the row drew it.
TEST_F(UiFixture, ARowCentresItsShownChildrenSideBySide) {
    GameObject& row = widget("Row", {20, 800}, {500, 60});
    row.addComponent<RowLayout>().spacing = 10;
    std::vector<GameObject*> items;
    for (float width : {40.0f, 60.0f, 80.0f}) {
        GameObject& item = widget("Item", {300, 5}, {width, 50}, &row);  // its own x is ignored
        item.addComponent<Button>().onClick = {bind("Ping")};
        items.push_back(&item);
    }
    struct Case {
        const char* name;
        std::vector<bool> shown;
        std::vector<std::pair<float, float>> spans;  // left and right of each shown item
    };
    // Row centre x = 270. All three: 40 + 60 + 80 + 2 * 10 = 200 wide, from 170.
    const Case cases[] = {
        {"all three", {true, true, true}, {{170, 210}, {220, 280}, {290, 370}}},
        {"middle one hidden", {true, false, true}, {{205, 245}, {255, 335}}},
        {"only the last", {false, false, true}, {{230, 310}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < items.size(); ++i) items[i]->setActive(c.shown[i]);
        size_t next = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!c.shown[i]) continue;
            auto [left, right] = c.spans[next++];
            expectRect(layoutOf(*items[i], kScreen).rect, {left, 805}, {right, 855});
        }
    }
    recorder.calls.clear();
    press({250, 830});  // inside the last item only where the row put it
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Ping"}));
    press({330, 830});  // where the last item's own anchors would have put it
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Ping"}));
}

// A wrapping row shares its children out over as few lines as fit its width, longer lines first,
// each centred; the last line stays in the row and the others stack above it.
TEST_F(UiFixture, AWrappingRowBreaksIntoEvenLinesThatStackUpwards) {
    GameObject& row = widget("Row", {20, 800}, {500, 60});  // centre x 270, items at y 805-855
    RowLayout& layout = row.addComponent<RowLayout>();
    layout.spacing = 10;
    layout.wrap = true;
    layout.lineSpacing = 8;
    std::vector<GameObject*> items;
    for (int i = 0; i < 8; ++i) items.push_back(&widget("Item", {0, 5}, {110, 50}, &row));
    struct Case {
        size_t shown;
        std::vector<size_t> lineOf;  // 0 = the top line
        size_t lines;
    };
    // 500 wide holds four of 110 (470 with the gaps), not five.
    const Case cases[] = {
        {4, {0, 0, 0, 0}, 1},
        {5, {0, 0, 0, 1, 1}, 2},
        {8, {0, 0, 0, 0, 1, 1, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + " shown");
        for (size_t i = 0; i < items.size(); ++i) items[i]->setActive(i < c.shown);
        std::vector<std::vector<ScreenRect>> lines(c.lines);
        for (size_t i = 0; i < c.shown; ++i) lines[c.lineOf[i]].push_back(layoutOf(*items[i], kScreen).rect);
        for (size_t line = 0; line < c.lines; ++line) {
            const float top = 805 - static_cast<float>(c.lines - 1 - line) * 58;
            const std::vector<ScreenRect>& rects = lines[line];
            EXPECT_NEAR((rects.front().min.x + rects.back().max.x) / 2, 270, 1e-3f) << "line " << line << " centred";
            for (size_t k = 0; k < rects.size(); ++k) {
                EXPECT_NEAR(rects[k].min.y, top, 1e-3f) << "line " << line;
                if (k > 0) EXPECT_NEAR(rects[k].min.x - rects[k - 1].max.x, 10, 1e-3f);
            }
        }
    }
    layout.wrap = false;
    EXPECT_NEAR(layoutOf(*items[7], kScreen).rect.min.y, 805, 1e-3f) << "a row that does not wrap keeps one line";
}

// Placing many widgets together, as a press does, gives each the placement it has on its own,
// whichever is asked first: a parent after its children, siblings that share it, a row's items.
TEST_F(UiFixture, WidgetsPlacedTogetherGetTheirOwnPlacements) {
    canvas.matchWidthOrHeight = 0;  // a canvas scale that is not 1 on this screen
    GameObject& panel = widget("Panel", {40, 100}, {400, 600});
    panel.transform().setLocalScale({1.5f, 0.75f, 1});
    GameObject& group = world.createObject("Group", &panel);  // no rect: groups under the panel
    GameObject& inGroup = widget("InGroup", {10, 20}, {50, 30}, &group);
    GameObject& row = widget("Row", {0, 300}, {300, 60}, &panel);
    row.addComponent<RowLayout>().spacing = 7;
    std::vector<GameObject*> asked{&inGroup, &group};
    for (float width : {40.0f, 60.0f}) {
        GameObject& item = widget("Item", {0, 5}, {width, 50}, &row);
        item.transform().setLocalScale({1.1f, 1.1f, 1});
        asked.push_back(&item);
        asked.push_back(&widget("Inner", {2, 3}, {10, 10}, &item));
    }
    asked.insert(asked.end(), {&row, &panel, &canvasObject});
    const Vector2 screen{1080, 1500};
    WidgetLayouts together(screen);
    for (GameObject* o : asked) {
        SCOPED_TRACE(o->name());
        const WidgetLayout alone = layoutOf(*o, screen);
        const WidgetLayout& placed = together.of(*o);
        EXPECT_EQ(placed.rect.min, alone.rect.min);
        EXPECT_EQ(placed.rect.max, alone.rect.max);
        EXPECT_EQ(placed.pixelScale, alone.pixelScale);
    }
}

}  // namespace
}  // namespace engine::testing
