/*
 * Works out entry fees and rewards from bands of levels, and reads the device's network state.
 */
#include "game/race/m_constants.h"

#include "engine/platform/network_reachability.h"

namespace game {

int MConstants::GetMTEntryFee(int level) {
    if (level < 6) return 100;
    if (level <= 10) return 200;
    if (level <= 15) return 300;
    return 400;
}

int MConstants::GetLevelReward(int level, int stars) {
    int rate = 250;
    if (level < 6)
        rate = 100;
    else if (level <= 10)
        rate = 150;
    else if (level <= 15)
        rate = 200;
    // Level 8 with 3 stars pays 3 x 150 + 300 = 750; zero stars still pay 300. Levels above 15
    // keep the rate of 250.
    return stars * rate + 300;
}

bool MConstants::IsInternetConnection() {
    switch (engine::networkReachability()) {
        case engine::NetworkReachability::CarrierDataNetwork:
        case engine::NetworkReachability::LocalAreaNetwork: return true;
        case engine::NetworkReachability::None: break;
    }
    return false;
}

}  // namespace game
