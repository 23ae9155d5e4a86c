// Which spheres a camera's view volume may contain: nothing visible may be dropped, and what
// lies wholly outside one of the six sides is.
#include "engine/window/view_frustum.h"

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace engine {
namespace {

TEST(ViewFrustum, KeepsWhatTouchesTheViewAndDropsWhatLiesWhollyOutside) {
    // Camera at the origin looking along +z, 90 degrees vertically, square view, depth 1 to 100:
    // at distance d the view reaches d to each side.
    Matrix4 viewProjection = Matrix4::perspective(90, 1, 1, 100) * Matrix4::view({0, 0, 0}, Quaternion::identity());
    ViewFrustum frustum(viewProjection);
    struct Case {
        Vector3 center;
        float radius;
        bool kept;
        const char* where;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1, true, "straight ahead"},
        {{9.5f, 0, 10}, 1, true, "just inside the right edge"},
        {{11, 0, 10}, 1, true, "centre outside the right edge, sphere still crossing it"},
        {{12, 0, 10}, 1, false, "wholly right of the view"},
        {{-12, 0, 10}, 1, false, "wholly left"},
        {{0, 12, 10}, 1, false, "wholly above"},
        {{0, -12, 10}, 1, false, "wholly below"},
        {{0, 0, -2}, 1, false, "behind the camera"},
        {{0, 0, 0.5f}, 1, true, "crossing the near plane"},
        {{0, 0, 101.5f}, 1, false, "beyond the far plane"},
        {{0, 0, 100.5f}, 1, true, "crossing the far plane"},
        {{30, 0, 10}, 25, true, "large and off to the side but reaching in"},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.mayContain(c.center, c.radius), c.kept) << c.where;
}

TEST(ViewFrustum, LargestScaleIsTheLongestAxisOfTheModel) {
    struct Case {
        Vector3 scale, euler;
        float expected;
    };
    const Case cases[] = {
        {{1, 1, 1}, {0, 0, 0}, 1}, {{2, 0.5f, 3}, {0, 0, 0}, 3}, {{-4, 1, 1}, {0, 45, 30}, 4},  // mirrored and turned
    };
    for (const Case& c : cases) {
        Matrix4 model = Matrix4::trs({5, 6, 7}, Quaternion::euler(c.euler.x, c.euler.y, c.euler.z), c.scale);
        EXPECT_NEAR(largestScale(model), c.expected, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
