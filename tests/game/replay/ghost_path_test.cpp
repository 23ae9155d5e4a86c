#include "game/replay/ghost_path.h"

#include <gtest/gtest.h>

namespace {

// A run straight down +z at 10 units a second, a boat (3) from second 1 on, then standing still.
game::GhostPath straightRun() {
    return game::GhostPath({{0, 0, 0, 0, 4}, {1, 0, 0, 10, 3}, {2, 0, 1, 20, 3}, {3, 0, 1, 20, 3}});
}

TEST(GhostPath, DrivesBetweenItsSamplesInTheFormItHad) {
    const game::GhostPath path = straightRun();
    struct Case {
        float seconds, z, y;
        int form;
    } cases[] = {{-1, 0, 0, 4}, {0, 0, 0, 4}, {0.5f, 5, 0, 4}, {1, 10, 0, 3}, {1.5f, 15, 0.5f, 3}, {9, 20, 1, 3}};
    for (const Case& c : cases) {
        game::GhostPlace place = path.at(c.seconds);
        EXPECT_FLOAT_EQ(place.z, c.z) << c.seconds;
        EXPECT_FLOAT_EQ(place.y, c.y) << c.seconds;
        EXPECT_EQ(place.form, c.form) << c.seconds;
    }
    EXPECT_TRUE(game::GhostPath().empty());
    EXPECT_EQ(game::GhostPath().at(1).form, 0);
}

TEST(GhostPath, TellsHowFarAheadOrBehindARacerIs) {
    // Straight down +z at 10 units a second for two seconds, then standing at the finish.
    const game::GhostPath path({{0, 0, 0, 0, 4}, {1, 0, 0, 10, 3}, {2, 0, 0, 20, 3}, {3, 0, 0, 20, 3}});
    struct Case {
        const char* name;
        float seconds, z;
        std::optional<float> lead;
    } cases[] = {
        {"level", 1, 10, 0},
        {"ahead: where the ghost gets half a second later", 1, 15, 0.5f},
        {"behind: where the ghost was half a second earlier", 1, 5, -0.5f},
        {"still at the start", 2, 0, -2},
        {"past where the ghost ever got", 2, 25, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> lead = path.lead(c.seconds, 0, 0, c.z);
        ASSERT_EQ(lead.has_value(), c.lead.has_value()) << c.name;
        if (lead) EXPECT_NEAR(*lead, *c.lead, 1e-5) << c.name;
    }
}

}  // namespace
