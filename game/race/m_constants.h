// The process-wide race state: class-wide fields that every racer, trigger and screen reads
// without holding the hub, and three small functions of the economy and the device. They are
// not reset by a scene reload; the racer references are weak handles, so a reference to an
// object of the previous scene reads as empty instead of dangling.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace game {

class PlayerController;
class AiController;

class MConstants {
public:
    enum class GAME_MODES { FREE = 0, SINGLE_PLAYER = 1, MULTI_PLAYER = 2 };

    static inline int CurrentLevelNumber = 3;
    static inline int TOTAL_HITS = 0;
    static inline bool isTimeStart = false;
    static inline bool isSubMenuStay = false;
    static inline bool isTimeOver = false;
    static inline bool isRaceOver = false;
    static inline bool isPlayerWin = false;
    static inline float TIME_SCALE = 0.95f;
    static inline bool isAutoBrakeEnabled = false;
    static inline bool isRaceOverEnabled = false;
    static inline bool adViewed = false;
    static inline int MultiPlayerLevel = 1;
    static inline int MultiPlayerSkinId = 0;
    static inline float PERCENTAGE_TO_WIN = 10;
    static inline float DIFFICULTY_MULTIPLIER = 0;
    static inline float TARGET_SCALE = 0.5f;
    static inline float Angle = 0;
    static inline int MAX_LEVELS = 20;
    static inline float TotalReward = 100;
    static inline GAME_MODES CurrentGameMode = GAME_MODES::SINGLE_PLAYER;
    static inline bool isToShowAd = false;
    static inline std::string RATE_US = "https://play.google.com/store/apps/details?id=com.brannock.racer";
    static inline bool isShowName = true;
    static inline bool isGameOver = false;
    static inline bool READY_GO = false;
    static inline bool isGameStarted = false;
    static inline std::string Env_2 = "Kestrilon_Final_3Envs";
    static inline std::string Env_3 = "Kestrilon_Final_3Envs";
    static inline std::string Env_1 = "Kestrilon_Final_3Envs";
    static inline bool isTankModeOn = true;
    static inline bool isCollisionEnable = true;
    static inline engine::Handle<PlayerController> CurrentSelectedPlayer;
    static inline engine::Handle<AiController> Ai1;
    static inline engine::Handle<AiController> Ai2;
    static inline int MatchFee = 100;
    static inline bool ISNATIVE_AD_LOADED = false;

    static int PlayerPosition() { return playerPosition_; }
    static void PlayerPosition(int value) { playerPosition_ = value; }

    // Entry fee of a level: 100 up to level 5, then 200, 300 and 400 per block of five.
    static int GetMTEntryFee(int level);
    // stars x rate + 300, the rate rising with the level like the entry fee.
    static int GetLevelReward(int level, int stars);
    // Reachable through mobile data or a local area network.
    static bool IsInternetConnection();

private:
    static inline int playerPosition_ = 0;
};

}  // namespace game
