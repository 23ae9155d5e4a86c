/*
 * Ties the save record's members, and those of its racer entries, to text names through pointers
 * to members, so that other code can walk a record without naming each member. The tables are
 * private to this source and handed out as spans; they live for the whole run, so a span never
 * outlives its table. The zeroing function walks the record table itself and assigns by member
 * type.
 */
#include "game/data/record/record_fields.h"

namespace game {

namespace {
using P = PlayerDataSerializeable;
using E = SCPlayerDataContainer;

// Row order is file order, so moving a row changes the save layout and not just this listing. The
// size is fixed by hand: a 40th row does not compile until 39 is raised, while a deleted row still
// compiles and leaves a last element with an empty name and a null member pointer.
const std::array<Field<P>, 39> recordFields = {{
    {"TotalCoin", &P::TotalCoin},
    {"totalLightBombCount", &P::totalLightBombCount},
    {"totalTornadoCount", &P::totalTornadoCount},
    {"totalGorillaAttack", &P::totalGorillaAttack},
    {"NitrosCount", &P::NitrosCount},
    {"StarsList", &P::StarsList},
    {"StarsListMultiplayer", &P::StarsListMultiplayer},
    {"Rank", &P::Rank},
    {"xpoints", &P::xpoints},
    {"PlayersList", &P::PlayersList},
    {"CurrentSelectedCharacter", &P::CurrentSelectedCharacter},
    {"CurrentSelectedCharacterToBuy", &P::CurrentSelectedCharacterToBuy},
    {"CurrentMode", &P::CurrentMode},
    {"CurrentEnvironment", &P::CurrentEnvironment},
    {"SelectedControl", &P::SelectedControl},
    {"isSoundOn", &P::isSoundOn},
    {"isHighQuality", &P::isHighQuality},
    {"BestTime", &P::BestTime},
    {"LastWinCount", &P::LastWinCount},
    {"playerName", &P::playerName},
    {"isPlayerNameSet", &P::isPlayerNameSet},
    {"multiplayerLevel", &P::multiplayerLevel},
    {"multiplayerLevelOnline", &P::multiplayerLevelOnline},
    {"isNotFirstTime", &P::isNotFirstTime},
    {"isRateUSDone", &P::isRateUSDone},
    {"currentSelectLevel", &P::currentSelectLevel},
    {"UnlimitedLevel", &P::UnlimitedLevel},
    {"currentSelectLevelMultiPlayer", &P::currentSelectLevelMultiPlayer},
    {"isNotFirstTimeGameStarted", &P::isNotFirstTimeGameStarted},
    {"LastUnlockedLevel", &P::LastUnlockedLevel},
    {"LastUnlockedLevelMultiPlayer", &P::LastUnlockedLevelMultiPlayer},
    {"SensivityValue", &P::SensivityValue},
    {"userId", &P::userId},
    {"isLogedIn", &P::isLogedIn},
    {"isLogedInWithFB", &P::isLogedInWithFB},
    {"countryCode", &P::countryCode},
    {"playerAwatarId", &P::playerAwatarId},
    {"autoSelectCountry", &P::autoSelectCountry},
    {"isRemoveAds", &P::isRemoveAds},
}};

const std::array<Field<E>, 15> entryFields = {{
    {"ID", &E::ID},
    {"Name", &E::Name},
    {"Speed", &E::Speed},
    {"Aispeed", &E::Aispeed},
    {"UnlockPrice", &E::UnlockPrice},
    {"UpgradePrice", &E::UpgradePrice},
    {"UpgradeLevel", &E::UpgradeLevel},
    {"Health", &E::Health},
    {"ZoomValue", &E::ZoomValue},
    {"Accelration", &E::Accelration},
    {"Range", &E::Range},
    {"ZoomIndex", &E::ZoomIndex},
    {"Accuracy", &E::Accuracy},
    {"isLocked", &E::isLocked},
    {"isFullyUpgraded", &E::isFullyUpgraded},
}};
}  // namespace

std::span<const Field<PlayerDataSerializeable>> playerDataFields() { return recordFields; }
std::span<const Field<SCPlayerDataContainer>> playerEntryFields() { return entryFields; }

PlayerDataSerializeable zeroedPlayerData() {
    PlayerDataSerializeable record;
    for (const auto& field : recordFields) {
        // The {} takes its meaning from the member's type: 0 for numbers, false for bool, nullopt
        // for the optional strings and lists. A list therefore ends up absent, not present and
        // empty.
        std::visit([&](auto member) { record.*member = {}; }, field.member);
    }
    return record;
}

}  // namespace game
