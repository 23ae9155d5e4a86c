#include "game/race/m_constants.h"

#include "engine/platform/network_reachability.h"

namespace game {

int MConstants::GetMTEntryFee(int lvlNo) {
    if (lvlNo < 6) return 100;
    if (lvlNo <= 10) return 200;
    if (lvlNo <= 15) return 300;
    return 400;
}

int MConstants::GetLevelReward(int lvlNo, int stars) {
    int rate = 250;
    if (lvlNo < 6)
        rate = 100;
    else if (lvlNo <= 10)
        rate = 150;
    else if (lvlNo <= 15)
        rate = 200;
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
