#include "game/data/store/player_data_controller.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/data_directory.h"
#include "game/data/save_file.h"
#include "game/data/store/player_data_catalogue.h"

namespace game {
namespace {
// Fresh records, newly added racers and blank entries are all built here, so a form starts out the
// same whichever way it enters the list.
SCPlayerDataContainer entryFrom(const DataContainerPlayer& d) {
    SCPlayerDataContainer e;
    e.ID = d.ID;
    if (!d.Name.empty()) e.Name = d.Name;  // an empty designer text stays absent
    e.isLocked = d.isLocked;
    e.Accuracy = d.Accuracy;
    e.Speed = d.Speed;
    e.Aispeed = d.Aispeed;
    e.ZoomValue = d.ZoomValue;
    e.Range = d.Range;
    e.UnlockPrice = d.UnlockPrice;
    e.UpgradeLevel = d.UpgradeLevel;
    e.UpgradePrice = d.UpgradePrice;
    e.ZoomIndex = d.ZoomIndex;
    // The record's member and the catalogue's are spelled differently; the record's spelling is
    // also its name in the field table.
    e.Accelration = d.Acceleration;
    return e;  // Health stays 0, isFullyUpgraded false
}
}  // namespace

// Save and HandleIncreamentData return at once while playerData is null, so calling them by name
// before Load has run does nothing.
void PlayerDataController::reflect(engine::TypeBuilder<PlayerDataController>& type) {
    type.field("defaultPlayerDataObject", &PlayerDataController::defaultPlayerDataObject)
        .field("playerAwaterList", &PlayerDataController::playerAwaterList)
        .field("fileName", &PlayerDataController::fileName)
        .field("profilePicFile", &PlayerDataController::profilePicFile)
        .operation("Load", &PlayerDataController::Load)
        .operation("Save", &PlayerDataController::Save)
        .operation("HandleIncreamentData", &PlayerDataController::HandleIncreamentData)
        .operation("DeleteProfilePic", &PlayerDataController::DeleteProfilePic);
}
// Instance is set before Load, so code reached during loading can already find the controller. The
// object is then kept across scene changes, and the record in memory with it.
void PlayerDataController::awake() {
    Instance = this;
    Load();
    world().dontDestroyOnLoad(gameObject());
}

// The game:: prefix is needed: inside the class the plain name finds this member, which takes no
// arguments, and hides the free function.
std::string PlayerDataController::saveFilePath() const { return game::saveFilePath(engine::dataDirectory(), fileName); }
std::string PlayerDataController::profilePicPath() const {
    return profilePicturePath(engine::dataDirectory(), profilePicFile);
}

// Null when the handle is empty or its object carries no PlayerData, so callers have to be ready
// to work without a catalogue.
PlayerData* PlayerDataController::catalogue() const {
    engine::GameObject* holder = defaultPlayerDataObject.get();
    return holder ? holder->getComponent<PlayerData>() : nullptr;
}

void PlayerDataController::Load() {
    std::string path = saveFilePath();
    SaveFileLoad loaded = loadSaveFile(path);
    switch (loaded.status) {
        case SaveFileLoad::Status::Missing: LoadSaveDeafultData(); return;
        case SaveFileLoad::Status::Inaccessible:
            // Not damaged, only out of reach: it may be a good save, so it is left alone.
            holdSaving("the save file " + path + " could not be read (" + loaded.error + ")");
            engine::Log::warning("The save file " + path + " could not be read (" + loaded.error +
                                 "); it is left as it is, and this run plays on a fresh record that is not saved");
            LoadSaveDeafultData();
            return;
        case SaveFileLoad::Status::Unreadable: {
            // The player's progress is not thrown away with the file: its bytes stay beside it.
            KeptAside kept = keepUnreadableAside(path);
            if (kept.error) {
                holdSaving("the unreadable save file " + path + " could not be kept aside");
                engine::Log::warning("The save file " + path + " could not be read (" + loaded.error +
                                     ") nor kept aside: " + kept.error->message +
                                     "; it is left as it is, and this run plays on a fresh record that is not saved");
            } else {
                engine::Log::warning("The save file " + path + " could not be read (" + loaded.error +
                                     "); it was kept as " + kept.copy + " and a fresh record was started");
            }
            LoadSaveDeafultData();
            return;
        }
        case SaveFileLoad::Status::Loaded:
            playerData = std::make_shared<PlayerDataSerializeable>(std::move(loaded.record));
            HandleIncreamentData();
            return;
    }
}

void PlayerDataController::holdSaving(const std::string& because) { heldBecause_ = because; }

// Works without a catalogue too: the balances then keep the record type's own defaults and the
// racer list is present but empty, to be filled by HandleIncreamentData once a catalogue is there.
void PlayerDataController::LoadSaveDeafultData() {
    playerData = std::make_shared<PlayerDataSerializeable>();
    PlayerDataSerializeable& record = *playerData;
    PlayerData* defaults = catalogue();
    if (defaults) {
        record.TotalCoin = defaults->PlayerGold;
        record.totalLightBombCount = defaults->PlayerCash;
        record.NitrosCount = defaults->NitrosCount;
    }
    record.CurrentSelectedCharacter = engine::Random::global().range(1, 7);
    record.PlayersList.emplace();
    record.StarsList = std::vector<std::int32_t>(50, 0);
    record.StarsListMultiplayer = std::vector<std::int32_t>(50, 0);
    if (defaults)
        for (auto& entry : defaults->PlayersList)
            if (DataContainerPlayer* d = entry.get()) record.PlayersList->push_back(entryFrom(*d));
    record.BestTime.emplace();
    record.playerAwatarId = engine::Random::global().range(0, static_cast<int>(playerAwaterList.size()));
    Save();
}

// Brings a loaded record up to the current catalogue. With 5 stored racers and 7 in the catalogue,
// the loop runs for indexes 5 and 6 and leaves the first five, with their upgrades, alone. A
// stored list that is already as long or longer gains nothing and is not cut.
void PlayerDataController::HandleIncreamentData() {
    if (!playerData) return;
    PlayerData* defaults = catalogue();
    if (!defaults) return;
    if (!playerData->PlayersList) playerData->PlayersList.emplace();
    auto& list = *playerData->PlayersList;
    for (size_t i = list.size(); i < defaults->PlayersList.size(); ++i)
        if (DataContainerPlayer* d = defaults->PlayersList[i].get()) list.push_back(entryFrom(*d));
    // Filling has to come before the speed repair. A blank entry has speed 0, so the repair would
    // give it speeds first; it would then no longer compare equal to a blank one, and its name,
    // prices and other fields would stay empty.
    fillBlankEntries();
    repairSpeeds();
}

// A null entry of the racer list reads as a blank one (every field zero); it is missing in the
// same way as an entry past the list's end, and filled from the catalogue the same way.
void PlayerDataController::fillBlankEntries() {
    PlayerData* defaults = catalogue();
    auto& list = *playerData->PlayersList;
    for (size_t i = 0; i < list.size() && i < defaults->PlayersList.size(); ++i) {
        DataContainerPlayer* d = defaults->PlayersList[i].get();
        if (!d || !(list[i] == SCPlayerDataContainer{})) continue;
        list[i] = entryFrom(*d);
        engine::Log::warning("The save file's racer entry " + std::to_string(i) +
                             " is empty; the catalogue's entry is used");
    }
}

// A racer speed that is not a number, not positive or far outside the catalogue's speeds gives
// a race that never finishes; such a speed takes the catalogue's value for that form. Speeds
// from a quarter of the slowest to twice the fastest catalogue speed are kept as they are. A
// racer moves speed x 0.0004 units a physics step (speed x the step's duration, each 0.02 s); at
// four times the fastest catalogue speed a falling racer drops 1.15 units a step, through the
// 1-unit-thick track, and the race never ends. Twice keeps a step under 0.6 units.
void PlayerDataController::repairSpeeds() {
    PlayerData* defaults = catalogue();
    float slowest = std::numeric_limits<float>::max(), fastest = 0;
    for (auto& handle : defaults->PlayersList)
        if (DataContainerPlayer* d = handle.get())
            for (float speed : {d->Speed, d->Aispeed})
                if (std::isfinite(speed) && speed > 0) {
                    slowest = std::min(slowest, speed);
                    fastest = std::max(fastest, speed);
                }
    if (fastest == 0) return;  // a catalogue without speeds gives nothing to compare with
    auto plausible = [&](float speed) { return std::isfinite(speed) && speed >= slowest / 4 && speed <= fastest * 2; };
    auto& list = *playerData->PlayersList;
    for (size_t i = 0; i < list.size() && i < defaults->PlayersList.size(); ++i) {
        DataContainerPlayer* d = defaults->PlayersList[i].get();
        if (!d) continue;
        for (auto [stored, catalogued, name] :
             {std::tuple{&list[i].Speed, d->Speed, "Speed"}, std::tuple{&list[i].Aispeed, d->Aispeed, "Aispeed"}}) {
            if (plausible(*stored)) continue;
            engine::Log::warning("The save file's " + std::string(name) + " " + std::to_string(*stored) +
                                 " of racer entry " + std::to_string(i) + " is not a usable speed; the catalogue's " +
                                 std::to_string(catalogued) + " is used");
            *stored = catalogued;
        }
    }
}

void PlayerDataController::Save() {
    if (!playerData) return;
    if (savingHeld()) {
        if (failedSaves_++ == 0) engine::Log::warning("Progress is not being saved: " + heldBecause_);
        saveProblem_ = heldBecause_;
        return;
    }
    // A failed write leaves the old file whole and the record in memory as it is, so the next
    // save writes it; the failure is reported in the log.
    if (auto error = saveSaveFile(saveFilePath(), *playerData)) {
        ++failedSaves_;
        saveProblem_ = error->message;
        engine::Log::warning("The save file could not be written: " + error->message);
    }
}

void PlayerDataController::SaveTextureToFile(const engine::Picture& picture) {
    std::vector<uint8_t> png = engine::encodePng(picture);
    if (png.empty()) {
        engine::Log::warning("The profile picture could not be encoded");
        return;
    }
    if (auto error = writeFileAtomically(profilePicPath(), png))
        engine::Log::warning("The profile picture could not be written: " + error->message);
}

// True means that something exists at the path, not that it decodes; LoadTextureFromFile finds
// that out.
bool PlayerDataController::isProfilePicExist() const { return std::filesystem::exists(profilePicPath()); }

// The error_code overload does not throw on a file system error, and a picture that is already
// gone counts as no error at all.
void PlayerDataController::DeleteProfilePic() {
    std::error_code ignored;
    std::filesystem::remove(profilePicPath(), ignored);
}

std::optional<engine::Picture> PlayerDataController::LoadTextureFromFile() const {
    std::ifstream in(profilePicPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::decodePng(bytes);
}

}  // namespace game
