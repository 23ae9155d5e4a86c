/*
 * Registers the designer-filled components with the engine's reflection by pairing a text name
 * with the member that holds the value. Each reflect function chains its field calls on the
 * builder it is given and reads no component's values. PlayerData refers to its
 * DataContainerPlayer components through the handles in PlayersList.
 */
#include "game/data/store/player_data_catalogue.h"

namespace game {

void DataContainerPlayer::reflect(engine::TypeBuilder<DataContainerPlayer>& type) {
    // The save record spells its counterpart Accelration and has a Health with no field here, so
    // matching by name alone cannot copy one to the other.
    type.field("ID", &DataContainerPlayer::ID)
        .field("Name", &DataContainerPlayer::Name)
        .field("Speed", &DataContainerPlayer::Speed)
        .field("Aispeed", &DataContainerPlayer::Aispeed)
        .field("UnlockPrice", &DataContainerPlayer::UnlockPrice)
        .field("UpgradePrice", &DataContainerPlayer::UpgradePrice)
        .field("UpgradeLevel", &DataContainerPlayer::UpgradeLevel)
        .field("Acceleration", &DataContainerPlayer::Acceleration)
        .field("ZoomIndex", &DataContainerPlayer::ZoomIndex)
        .field("Accuracy", &DataContainerPlayer::Accuracy)
        .field("isLocked", &DataContainerPlayer::isLocked)
        .field("isFullyUpgraded", &DataContainerPlayer::isFullyUpgraded)
        .field("ZoomValue", &DataContainerPlayer::ZoomValue)
        .field("Range", &DataContainerPlayer::Range);
}
void PlayerData::reflect(engine::TypeBuilder<PlayerData>& type) {
    // A fresh record starts with these balances: never below zero.
    constexpr engine::NumberRange kBalance{0, 1e9};
    // The upper bound, 1000000000, fits a 32-bit int (largest value 2147483647). Level and mode
    // are registered without a range.
    type.field("PlayerGold", &PlayerData::PlayerGold, kBalance)
        .field("PlayerCash", &PlayerData::PlayerCash, kBalance)
        .field("CurrentPlayerLevel", &PlayerData::CurrentPlayerLevel)
        .field("CurrentMode", &PlayerData::CurrentMode)
        .field("NitrosCount", &PlayerData::NitrosCount, kBalance)
        .field("PlayersList", &PlayerData::PlayersList);
}
void PlayerEnvironmentDefaultData::reflect(engine::TypeBuilder<PlayerEnvironmentDefaultData>& type) {
    // Price and lock are separate values; nothing here derives one from the other.
    type.field("ID", &PlayerEnvironmentDefaultData::ID)
        .field("UnlockPrice", &PlayerEnvironmentDefaultData::UnlockPrice)
        .field("isLocked", &PlayerEnvironmentDefaultData::isLocked);
}
}  // namespace game
