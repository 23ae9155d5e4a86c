// The save record a first start makes: designer balances, the 8 catalogue forms, 50 zeros in each
// star list and an empty BestTime; `forms` shortens the catalogue as an earlier installation had
// it. bench/save/MonoSaveBench.cs builds the same 8-form record for the platform serializer.
#pragma once

#include <cstdint>
#include <vector>

#include "game/data/record/player_data.h"

namespace test {

inline game::PlayerDataSerializeable freshRecord(int forms = 8) {
    static const char* const names[] = {"Airplan",     "Bike",      "Boat",       "Car",
                                        "Firebrigade", "Policevan", "Snowblower", "Tank"};
    game::PlayerDataSerializeable record;
    record.TotalCoin = 100;
    record.totalLightBombCount = 100;
    record.NitrosCount = 0;
    record.CurrentSelectedCharacter = 3;
    record.StarsList = std::vector<std::int32_t>(50, 0);
    record.StarsListMultiplayer = std::vector<std::int32_t>(50, 0);
    record.PlayersList = std::vector<game::SCPlayerDataContainer>{};
    for (int form = 1; form <= forms && form <= 8; ++form) {
        game::SCPlayerDataContainer entry;
        entry.ID = form;
        entry.Name = names[form - 1];
        entry.Speed = 20.0f + form;
        entry.Aispeed = 18.0f + form;
        entry.UnlockPrice = 1000 * form;
        entry.UpgradePrice = 250 * form;
        entry.UpgradeLevel = 1;
        entry.ZoomValue = 5;
        entry.Accelration = 1.5f;
        entry.Range = 10.0f;
        entry.ZoomIndex = form - 1;
        entry.Accuracy = 0.8f;
        entry.isLocked = form > 1;
        record.PlayersList->push_back(entry);
    }
    record.BestTime = std::vector<float>{};
    record.playerAwatarId = 1;
    return record;
}

}  // namespace test
