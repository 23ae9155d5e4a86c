// Designer-filled components that give a fresh save record its values: the starting balances
// and the catalogue of racer forms (entry i describes the form whose VehicleType is i + 1).
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace game {

class DataContainerPlayer : public engine::Component {
public:
    int ID = 0;
    std::string Name;
    float Speed = 0;
    float Aispeed = 0;
    int UnlockPrice = 0;
    int UpgradePrice = 0;
    int UpgradeLevel = 0;
    float Acceleration = 0;
    int ZoomIndex = 0;
    float Accuracy = 0;
    bool isLocked = false;
    bool isFullyUpgraded = false;
    int ZoomValue = 0;
    float Range = 0;

    static void reflect(engine::TypeBuilder<DataContainerPlayer>& type);
};

class PlayerData : public engine::Component {
public:
    int PlayerGold = 100;
    int PlayerCash = 100;
    int CurrentPlayerLevel = 1;
    int CurrentMode = 1;
    int NitrosCount = 0;
    std::vector<engine::Handle<DataContainerPlayer>> PlayersList;

    static void reflect(engine::TypeBuilder<PlayerData>& type);
};

class PlayerEnvironmentDefaultData : public engine::Component {
public:
    int ID = 0;
    int UnlockPrice = 0;
    bool isLocked = false;

    static void reflect(engine::TypeBuilder<PlayerEnvironmentDefaultData>& type);
};

}  // namespace game
