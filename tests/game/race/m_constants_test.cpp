/*
 * Checks fee, reward, connection and form-index helpers against tables that sit on both sides of
 * their band edges.
 */
#include <gtest/gtest.h>

#include "engine/platform/network_reachability.h"
#include "game/race/m_constants.h"
#include "game/race/vehicle_type.h"

namespace game {
namespace {

// The fee steps up at 6, 11 and 16, then stays at 400; zero and negative levels pay the lowest
// fee.
TEST(MConstants, EntryFeeRisesEveryFiveLevels) {
    const std::pair<int, int> cases[] = {{-3, 100}, {0, 100},  {5, 100},  {6, 200}, {10, 200},
                                         {11, 300}, {15, 300}, {16, 400}, {99, 400}};
    for (auto [level, fee] : cases) EXPECT_EQ(MConstants::GetMTEntryFee(level), fee) << "level " << level;
}

// The rate per star is 100 up to level 5, then 150, 200, and 250 from level 16. Level 6 with 3
// stars gives 3 * 150 + 300 = 750, and no stars still earns 300.
TEST(MConstants, LevelRewardIsStarsTimesRatePlus300) {
    struct Case {
        int level, stars, reward;
    };
    const Case cases[] = {{5, 3, 600},  {6, 3, 750},  {10, 1, 450}, {15, 1, 500},
                          {16, 0, 300}, {16, 2, 800}, {0, 2, 500}};
    for (const Case& c : cases)
        EXPECT_EQ(MConstants::GetLevelReward(c.level, c.stars), c.reward) << c.level << "," << c.stars;
}

TEST(MConstants, InternetMeansMobileDataOrLocalNetwork) {
    using engine::NetworkReachability;
    const std::pair<NetworkReachability, bool> cases[] = {{NetworkReachability::None, false},
                                                          {NetworkReachability::CarrierDataNetwork, true},
                                                          {NetworkReachability::LocalAreaNetwork, true}};
    for (auto [reachability, online] : cases) {
        engine::overrideNetworkReachability(reachability);
        EXPECT_EQ(MConstants::IsInternetConnection(), online) << static_cast<int>(reachability);
    }
    // Clears the override, which would otherwise outlive this test.
    engine::overrideNetworkReachability(std::nullopt);
}

// Refused values give an empty result, which differs from the valid index 0.
TEST(VehicleType, FormIndexIsValueMinusOneAndRefusesOthers) {
    EXPECT_EQ(formIndex(VehicleType::Airplan), 0u);
    EXPECT_EQ(formIndex(VehicleType::Tank), 7u);
    EXPECT_FALSE(formIndex(VehicleType::Defualt));
    EXPECT_FALSE(formIndex(static_cast<VehicleType>(9)));
    EXPECT_FALSE(formIndex(static_cast<VehicleType>(-1)));
}

}  // namespace
}  // namespace game
