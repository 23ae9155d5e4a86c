// The reward wheel as the player sees it: the fan handed to its mesh widget, and the label of
// the segment under the needle picked out while the needle swings.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ui_mesh.h"
#include "game/ui/reward_gage_system.h"
#include "tests/game/ui/menu_fixture.h"

namespace game::test {
namespace {

using engine::Color;
using engine::GameObject;

struct WheelDrawingTest : MenuFixture {
    RewardGageSystem* wheel = nullptr;
    GameObject* pivot = nullptr;
    Needle* needle = nullptr;
    engine::UiMesh* mesh = nullptr;
    std::vector<engine::Label*> labels;

    const std::vector<Color> segmentColors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

    void SetUp() override {
        engine::World::Construction batch(world);
        GameObject& wheelObject = object("Wheel");
        wheel = &wheelObject.addComponent<RewardGageSystem>();
        for (float percent : {50.0f, 30.0f, 20.0f}) {
            TriangleData d;
            d.anglePercent = percent;
            d.color = segmentColors[wheel->rewardTrianglesData.size()];
            wheel->rewardTrianglesData.push_back(d);
        }
        wheel->totalAngle = 180;
        wheel->radius = 150;
        wheel->resolution = 4;
        pivot = &object("Pivot", &wheelObject);
        GameObject& tip = object("NeedleTip", pivot);
        tip.transform().setLocalPosition({0, 1, 0});
        needle = &tip.addComponent<Needle>();
        needle->parent = pivot;
        needle->maxAngle = 90;
        needle->rotationSpeed = 45;
        wheel->needle = needle;
        mesh = &object("Fan", &wheelObject).addComponent<engine::UiMesh>();
        wheel->wheelMesh = mesh;
        GameObject& texts = object("Labels", &wheelObject);
        for (int i = 0; i < 3; ++i) {
            labels.push_back(&label("x" + std::to_string(i), &texts));
            wheel->segmentLabels.push_back(labels.back());
        }
    }

    void pointAt(float degrees) {
        needle->canRotate = false;
        pivot->transform().setLocalRotation(engine::Quaternion::angleAxis(degrees - 90, {0, 0, 1}));
    }
    // Which labels are bold, as a string of 0s and 1s, checking each bold one is white and
    // each plain one grey.
    std::string boldLabels() const {
        std::string out;
        for (const engine::Label* l : labels) {
            out += l->bold ? '1' : '0';
            EXPECT_FLOAT_EQ(l->color.r, l->bold ? 1.0f : 0.5f) << l->gameObject().name();
        }
        return out;
    }
};

TEST_F(WheelDrawingTest, TheMeshGetsTheFanWithOneSegmentColourPerVertex) {
    for (int resolution : {4, 2}) {
        SCOPED_TRACE(resolution);
        wheel->resolution = resolution;
        wheel->GenerateMesh();
        size_t perSegment = static_cast<size_t>(std::max(resolution, 3));
        ASSERT_EQ(mesh->vertices.size(), 3 * perSegment);
        EXPECT_EQ(mesh->problem(), "") << "a vertex count the colours match, indices in range";
        EXPECT_EQ(mesh->triangles, wheel->triangles);
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            EXPECT_FLOAT_EQ(mesh->vertices[i].x, wheel->vertices[i].x) << i;
            EXPECT_FLOAT_EQ(mesh->vertices[i].y, wheel->vertices[i].y) << i;
            EXPECT_EQ(mesh->colors[i], segmentColors[i / perSegment]) << i;
        }
    }
    // The fan's far corner of the first segment lies on the right at the wheel's radius, the
    // last segment's far corner on the left: the mesh draws y up, as the needle's angle reads.
    EXPECT_FLOAT_EQ(mesh->vertices[1].x, 150);
    EXPECT_NEAR(mesh->vertices.back().x, -150, 1e-3f);

    // Without a mesh the wheel still builds its geometry.
    wheel->wheelMesh = nullptr;
    wheel->resolution = 5;
    wheel->GenerateMesh();
    EXPECT_EQ(wheel->vertices.size(), 15u);
    EXPECT_EQ(mesh->vertices.size(), 9u) << "the old mesh is left alone";
}

TEST_F(WheelDrawingTest, TheBoldLabelFollowsTheNeedlesSegment) {
    world.runFrame();
    const std::pair<float, const char*> held[] = {{10, "100"},     {89.5f, "100"}, {90, "010"},
                                                  {143.5f, "010"}, {150, "001"},   {180, "001"}};
    for (auto [angle, expected] : held) {
        pointAt(angle);
        world.runFrame();
        EXPECT_EQ(boldLabels(), expected) << angle;
    }

    // Swinging: every frame the bold label is the one of the segment the needle is over, and
    // over a full swing each label has its turn.
    needle->EnableRotation();
    std::string seen = "000";
    for (int frame = 0; frame < 220; ++frame) {
        advance(0.01);
        int current = wheel->GetCurrentTriangleIndex();
        std::string expected = "000";
        expected[static_cast<size_t>(current)] = '1';
        ASSERT_EQ(boldLabels(), expected) << "frame " << frame << " needle at " << needle->GetAngle();
        seen[static_cast<size_t>(current)] = '1';
    }
    EXPECT_EQ(seen, "111");
}

TEST_F(WheelDrawingTest, ALabelListThatDoesNotMatchTheSegmentsIsReadWithinItsBounds) {
    // Too short: the last segment has no label, so none is bold over it.
    wheel->segmentLabels = {labels[0], labels[1]};
    labels[2]->bold = false;
    labels[2]->color = {0.5f, 0.5f, 0.5f, 1};
    world.runFrame();
    pointAt(170);
    world.runFrame();
    EXPECT_EQ(boldLabels(), "000");
    pointAt(100);
    world.runFrame();
    EXPECT_EQ(boldLabels(), "010");

    // Too long, with an empty entry: the extra labels stay plain, the empty one is skipped.
    engine::Label& extra = label("extra");
    extra.bold = true;
    wheel->segmentLabels = {labels[0], nullptr, labels[2], &extra};
    labels[1]->bold = false;
    labels[1]->color = {0.5f, 0.5f, 0.5f, 1};
    pointAt(170);
    world.runFrame();
    EXPECT_EQ(boldLabels(), "001");
    EXPECT_FALSE(extra.bold);
}

}  // namespace
}  // namespace game::test
