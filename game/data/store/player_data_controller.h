// The save store: owns the one save record for the whole run, loads it when the game starts
// (or builds a fresh one from the designer's catalogue), and writes it when asked. Lives across
// scene reloads; everything reaches it through Instance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/platform/png_image.h"
#include "game/data/record/player_data.h"

namespace game {

class PlayerDataController : public engine::Component {
public:
    static inline engine::Handle<PlayerDataController> Instance;

    std::shared_ptr<PlayerDataSerializeable> playerData;
    engine::Handle<engine::GameObject> defaultPlayerDataObject;
    std::vector<std::string> playerAwaterList;  // avatar pictures; only their count matters here
    std::string fileName = "/GameStateqmr.Gd";
    std::string profilePicFile = "profile_pic.png";

    void awake() override;

    void Load();
    void Save();
    void HandleIncreamentData();
    void LoadSaveDeafultData();

    void SaveTextureToFile(const engine::Picture& picture);
    bool isProfilePicExist() const;
    void DeleteProfilePic();
    std::optional<engine::Picture> LoadTextureFromFile() const;

    std::string saveFilePath() const;
    std::string profilePicPath() const;

    // Saves that did not reach the file this run, and why the last one did not. Saving is held
    // (every save fails) when the save file could not be read or kept aside: writing then would
    // destroy bytes that may hold the player's progress.
    int failedSaves() const { return failedSaves_; }
    const std::string& saveProblem() const { return saveProblem_; }
    bool savingHeld() const { return !heldBecause_.empty(); }

    static void reflect(engine::TypeBuilder<PlayerDataController>& type);

private:
    class PlayerData* catalogue() const;
    void holdSaving(const std::string& because);
    void fillBlankEntries();
    void repairSpeeds();

    int failedSaves_ = 0;
    std::string saveProblem_;
    std::string heldBecause_;
};

}  // namespace game
