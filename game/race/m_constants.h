// Process-wide values under their designer names, in three groups: the race being run (a
// RaceState, reset in one step at race set-up; the names refer to its members), the values the
// game reads (the level set up, the destruction goal, the wheel's payout, the rate-us address, the advertising
// layer's switches, three small functions of the economy and the device), and values kept as
// designer data that nothing reads. A scene reload resets none of them; the racer references
// are weak handles, so a reference to an object of the previous scene reads as empty.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/race/race_state.h"

namespace game {

class MConstants {
public:
    // --- The race being run: reset in one step at race set-up (race_state.h) ---
    static inline RaceState race;
    static inline int& TOTAL_HITS = race.TOTAL_HITS;
    static inline bool& isPlayerWin = race.isPlayerWin;
    static inline engine::Handle<PlayerController>& CurrentSelectedPlayer = race.CurrentSelectedPlayer;
    static inline engine::Handle<AiController>& Ai1 = race.Ai1;
    static inline engine::Handle<AiController>& Ai2 = race.Ai2;

    // --- Read by the game ---
    // The catalogue's number of the level set up (the save record's, brought into range).
    static inline int CurrentLevelNumber = 3;
    // The destruction a building level needs for a win, in per cent.
    static inline float PERCENTAGE_TO_WIN = 10;
    // What the reward wheel pays without a video.
    static inline float TotalReward = 100;
    static inline std::string RATE_US = "https://play.google.com/store/apps/details?id=com.brannock.racer";
    // The advertising layer's switches: a full-screen advert is up, a native advert is loaded.
    static inline bool adViewed = false;
    static inline bool ISNATIVE_AD_LOADED = false;

    // Entry fee of a level: 100 up to level 5, then 200, 300 and 400 per block of five.
    static int GetMTEntryFee(int level);
    // stars x rate + 300, the rate rising with the level like the entry fee.
    static int GetLevelReward(int level, int stars);
    // Reachable through mobile data or a local area network.
    static bool IsInternetConnection();

    // --- Kept as designer data: nothing in the game reads these ---
    enum class GAME_MODES { FREE = 0, SINGLE_PLAYER = 1, MULTI_PLAYER = 2 };
    static inline bool isTimeStart = false;
    static inline bool isSubMenuStay = false;
    static inline bool isTimeOver = false;
    static inline bool isRaceOver = false;
    static inline float TIME_SCALE = 0.95f;
    static inline bool isAutoBrakeEnabled = false;
    static inline bool isRaceOverEnabled = false;
    static inline int MultiPlayerLevel = 1;
    static inline int MultiPlayerSkinId = 0;
    static inline float DIFFICULTY_MULTIPLIER = 0;
    static inline float TARGET_SCALE = 0.5f;
    static inline float Angle = 0;
    static inline int MAX_LEVELS = 20;
    static inline GAME_MODES CurrentGameMode = GAME_MODES::SINGLE_PLAYER;
    static inline bool isToShowAd = false;
    static inline bool isShowName = true;
    static inline bool isGameOver = false;
    static inline bool READY_GO = false;
    static inline bool isGameStarted = false;
    static inline std::string Env_2 = "Kestrilon_Final_3Envs";
    static inline std::string Env_3 = "Kestrilon_Final_3Envs";
    static inline std::string Env_1 = "Kestrilon_Final_3Envs";
    static inline bool isTankModeOn = true;
    static inline bool isCollisionEnable = true;
    static inline int MatchFee = 100;
    static int PlayerPosition() { return playerPosition_; }
    static void PlayerPosition(int value) { playerPosition_ = value; }

private:
    static inline int playerPosition_ = 0;
};

}  // namespace game
