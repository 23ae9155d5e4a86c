#pragma once
// The save record: all of the player's progress, and one entry per racer form. Plain data; the
// member initialisers are the values a newly constructed record holds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Per-form racer data; entry i of PlayersList belongs to the form whose VehicleType is i + 1.
struct SCPlayerDataContainer {
    std::int32_t ID = 0;
    std::optional<std::string> Name;
    float Speed = 0;
    float Aispeed = 0;
    std::int32_t UnlockPrice = 0;
    std::int32_t UpgradePrice = 0;
    std::int32_t UpgradeLevel = 0;
    float Health = 0;
    std::int32_t ZoomValue = 0;
    float Accelration = 0;
    float Range = 0;
    std::int32_t ZoomIndex = 0;
    float Accuracy = 0;
    bool isLocked = false;
    bool isFullyUpgraded = false;

    bool operator==(const SCPlayerDataContainer&) const = default;
};

// Absent (std::nullopt) texts and lists are written as null, which differs from empty ones.
struct PlayerDataSerializeable {
    std::int32_t TotalCoin = 10000;
    std::int32_t totalLightBombCount = 100000;
    std::int32_t totalTornadoCount = 0;
    std::int32_t totalGorillaAttack = 0;
    std::int32_t NitrosCount = 4;
    std::optional<std::vector<std::int32_t>> StarsList;
    std::optional<std::vector<std::int32_t>> StarsListMultiplayer;
    std::int32_t Rank = 1;
    std::int32_t xpoints = 0;
    std::optional<std::vector<SCPlayerDataContainer>> PlayersList;
    std::int32_t CurrentSelectedCharacter = 1;
    std::int32_t CurrentSelectedCharacterToBuy = 1;
    std::int32_t CurrentMode = 1;
    std::int32_t CurrentEnvironment = 1;
    std::int32_t SelectedControl = 0;
    bool isSoundOn = true;
    bool isHighQuality = false;
    std::optional<std::vector<float>> BestTime;
    std::int32_t LastWinCount = 0;
    std::optional<std::string> playerName = "Player";
    bool isPlayerNameSet = false;
    std::int32_t multiplayerLevel = 0;
    std::int32_t multiplayerLevelOnline = 0;
    bool isNotFirstTime = false;
    bool isRateUSDone = false;
    std::int32_t currentSelectLevel = 1;
    std::int32_t UnlimitedLevel = 1;
    std::int32_t currentSelectLevelMultiPlayer = 1;
    bool isNotFirstTimeGameStarted = false;
    std::int32_t LastUnlockedLevel = 1;
    std::int32_t LastUnlockedLevelMultiPlayer = 1;
    float SensivityValue = 1.0f;
    std::optional<std::string> userId;
    bool isLogedIn = false;
    bool isLogedInWithFB = false;
    std::optional<std::string> countryCode = std::string();
    std::int32_t playerAwatarId = 0;
    bool autoSelectCountry = true;
    bool isRemoveAds = false;

    bool operator==(const PlayerDataSerializeable&) const = default;
};

}  // namespace game
