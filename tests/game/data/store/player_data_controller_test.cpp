#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/data_directory.h"
#include "game/data/save_file.h"
#include "game/data/store/player_data_catalogue.h"
#include "game/data/store/player_data_controller.h"
#include "game/data/store/register_components.h"

using namespace engine;
using namespace game;

namespace {

struct StoreTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("brannock-store-" + std::to_string(::getpid()));
    std::string savePath = dir.string() + "/GameStateqmr.Gd";
    World world;

    void SetUp() override {
        registerStoreComponents(TypeRegistry::instance());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        overrideDataDirectory(dir.string());
    }
    void TearDown() override {
        overrideDataDirectory("");
        std::filesystem::remove_all(dir);
    }

    // The designer's catalogue with `forms` entries, then the store, as the hub makes them.
    PlayerDataController& makeStore(int forms, int gold = 100, int cash = 100) {
        World::Construction batch(world);
        GameObject& holder = world.createObject("DefaultPlayerData");
        auto& catalogue = holder.addComponent<PlayerData>();
        catalogue.PlayerGold = gold;
        catalogue.PlayerCash = cash;
        for (int i = 0; i < forms; ++i) {
            auto& entry = world.createObject("Form", &holder).addComponent<DataContainerPlayer>();
            entry.ID = i + 1;
            entry.Name = "Form " + std::to_string(i + 1);
            entry.Speed = 400.0f + 10 * i;
            entry.Aispeed = 380.0f + 10 * i;
            entry.Acceleration = 2.5f;
            catalogue.PlayersList.push_back(&entry);
        }
        auto& store = world.createObject("PlayerDataController").addComponent<PlayerDataController>();
        store.defaultPlayerDataObject = &holder;
        return store;
    }
    std::uintmax_t fileSize() const { return std::filesystem::file_size(savePath); }
};

TEST_F(StoreTest, FirstStartBuildsAndSavesAFreshRecordFromTheCatalogue) {
    PlayerDataController& store = makeStore(8, 250, 40);
    ASSERT_TRUE(store.playerData);
    const PlayerDataSerializeable& r = *store.playerData;
    EXPECT_EQ(r.TotalCoin, 250);
    EXPECT_EQ(r.totalLightBombCount, 40);
    ASSERT_TRUE(r.PlayersList);
    ASSERT_EQ(r.PlayersList->size(), 8u);
    EXPECT_FLOAT_EQ((*r.PlayersList)[7].Speed, 470.0f);
    EXPECT_FLOAT_EQ((*r.PlayersList)[0].Accelration, 2.5f);
    EXPECT_EQ((*r.PlayersList)[0].Health, 0);
    EXPECT_EQ(r.StarsList, std::vector<std::int32_t>(50, 0));
    EXPECT_EQ(r.StarsListMultiplayer, std::vector<std::int32_t>(50, 0));
    EXPECT_TRUE(r.BestTime && r.BestTime->empty());
    EXPECT_GE(r.CurrentSelectedCharacter, 1);
    EXPECT_LE(r.CurrentSelectedCharacter, 6);
    EXPECT_EQ(r.playerAwatarId, 0) << "no avatar pictures";
    EXPECT_EQ(PlayerDataController::Instance.get(), &store);
    EXPECT_TRUE(store.gameObject().persistent());
    SaveFileLoad onDisk = loadSaveFile(savePath);
    ASSERT_EQ(onDisk.status, SaveFileLoad::Status::Loaded);
    EXPECT_EQ(onDisk.record.TotalCoin, 250);
}

TEST_F(StoreTest, AShorterListIsExtendedInMemoryWithoutWritingTheFile) {
    PlayerDataSerializeable old;
    old.TotalCoin = 777;
    old.PlayersList = std::vector<SCPlayerDataContainer>(6);
    (*old.PlayersList)[0].Speed = 1;
    ASSERT_FALSE(saveSaveFile(savePath, old));
    auto written = std::filesystem::last_write_time(savePath);
    auto size = fileSize();
    PlayerDataController& store = makeStore(8);
    ASSERT_EQ(store.playerData->PlayersList->size(), 8u);
    EXPECT_FLOAT_EQ((*store.playerData->PlayersList)[0].Speed, 1) << "loaded entries are kept as they are";
    EXPECT_FLOAT_EQ((*store.playerData->PlayersList)[6].Speed, 460);
    EXPECT_EQ(store.playerData->TotalCoin, 777);
    EXPECT_EQ(fileSize(), size);
    EXPECT_EQ(std::filesystem::last_write_time(savePath), written) << "a successful load writes nothing";
    EXPECT_EQ(loadSaveFile(savePath).record.PlayersList->size(), 6u);
}

TEST_F(StoreTest, AnUnreadableFileIsKeptAsideAndAFreshRecordSaved) {
    for (std::string damaged : {std::string(), std::string("\x13\x37 not a save file at all", 24)}) {
        std::ofstream(savePath, std::ios::binary | std::ios::trunc) << damaged;
        LogCapture log;
        PlayerDataController& store = makeStore(8);
        EXPECT_EQ(store.playerData->TotalCoin, 100);
        EXPECT_EQ(loadSaveFile(savePath).status, SaveFileLoad::Status::Loaded) << "the fresh record replaced it";
        std::ifstream kept(savePath + ".unreadable", std::ios::binary);
        std::string keptBytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(keptBytes, damaged);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("could not be read"), std::string::npos) << log.lines()[0];
    }
}

TEST_F(StoreTest, PathsAndProfilePicture) {
    PlayerDataController& store = makeStore(1);
    EXPECT_EQ(store.saveFilePath(), dir.string() + "/GameStateqmr.Gd");
    EXPECT_EQ(store.profilePicPath(), dir.string() + "profile_pic.png") << "no separator before the picture's name";
    EXPECT_FALSE(store.LoadTextureFromFile());
    Picture picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    store.SaveTextureToFile(picture);
    EXPECT_TRUE(store.isProfilePicExist());
    auto back = store.LoadTextureFromFile();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 2);
    EXPECT_EQ(back->rgba, picture.rgba);
    store.DeleteProfilePic();
    EXPECT_FALSE(store.isProfilePicExist());
}

}  // namespace
