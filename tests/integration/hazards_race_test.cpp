// A bot race through a level with roadside shooters: the player takes bullets on the way and
// runs shooters over, and the race still ends.
#include <gtest/gtest.h>

#include "tests/integration/headless_game.h"

namespace {

TEST(HazardsRace, ABotRaceThroughShootersTakesHitsKnocksShootersOverAndBreaksObstacles) {
    integration::HeadlessGame game(0.3f, 12);
    auto report = game.raceOnce();
    ASSERT_TRUE(report) << "no race result";
    EXPECT_EQ(report->levelRaced, 12);
    EXPECT_GE(report->hazards.playerBulletHits, 1) << app::describe(*report);
    EXPECT_GE(report->hazards.shootersKnockedOver, 1) << app::describe(*report);
    EXPECT_GE(report->hazards.obstaclesBroken, 1) << app::describe(*report);
    EXPECT_GE(report->hazards.fireHurdlesPassed, 1) << app::describe(*report);
    EXPECT_NE(app::describe(*report).find(", shooters knocked over "), std::string::npos);
}

}  // namespace
