/*
 * Runs the player data store against a real directory on disk and checks three things after each
 * step: the record in memory, the file and the log. The store loads or creates its record while
 * makeStore builds it, so a test that needs an old, damaged or blocked file plants it first and
 * starts its LogCapture before that call. The catalogue that makeStore fills supplies the values
 * for fresh records, for added racer entries and for repaired ones. Later Save calls show what
 * reaches the file and what is only counted as failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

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

// Lines of the log that hold `part`.
size_t linesWith(const LogCapture& log, const std::string& part) {
    size_t n = 0;
    // The comparison adds 0 or 1, so a line that holds the part twice still counts once.
    for (const std::string& line : log.lines()) n += line.find(part) != std::string::npos;
    return n;
}

struct StoreTest : ::testing::Test {
    // The process number in the name keeps test programs that run side by side out of each other's
    // files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brannock-store-" + std::to_string(::getpid()));
    // Spelled out here instead of asking the code under test, so a changed file name makes these
    // tests fail.
    std::string savePath = dir.string() + "/GameStateqmr.Gd";
    World world;

    // The directory is emptied before use because an earlier run with the same process number may
    // have left files in it. The override has to be in place before makeStore, since the store
    // works out its paths from it.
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
        // The batch stays open until the return, so the store's start-up comes after
        // defaultPlayerDataObject is set below. Callers find the record ready without running a
        // frame.
        World::Construction batch(world);
        GameObject& holder = world.createObject("DefaultPlayerData");
        auto& catalogue = holder.addComponent<PlayerData>();
        catalogue.PlayerGold = gold;
        catalogue.PlayerCash = cash;
        for (int i = 0; i < forms; ++i) {
            auto& entry = world.createObject("Form", &holder).addComponent<DataContainerPlayer>();
            entry.ID = i + 1;
            entry.Name = "Form " + std::to_string(i + 1);
            // The tests count on these steps: with eight forms Speed runs from 400 to 470 and
            // Aispeed from 380 to 450.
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

// With no file present the gold becomes TotalCoin and the cash becomes totalLightBombCount.
// Different amounts, 250 and 40, would show the two being swapped.
TEST_F(StoreTest, FirstStartBuildsAndSavesAFreshRecordFromTheCatalogue) {
    PlayerDataController& store = makeStore(8, 250, 40);
    ASSERT_TRUE(store.playerData);
    const PlayerDataSerializeable& r = *store.playerData;
    EXPECT_EQ(r.TotalCoin, 250);
    EXPECT_EQ(r.totalLightBombCount, 40);
    ASSERT_TRUE(r.PlayersList);
    ASSERT_EQ(r.PlayersList->size(), 8u);
    // The last of eight entries: 400 + 10 * 7 = 470.
    EXPECT_FLOAT_EQ((*r.PlayersList)[7].Speed, 470.0f);
    EXPECT_FLOAT_EQ((*r.PlayersList)[0].Accelration, 2.5f);
    EXPECT_EQ((*r.PlayersList)[0].Health, 0);
    EXPECT_EQ(r.StarsList, std::vector<std::int32_t>(50, 0));
    EXPECT_EQ(r.StarsListMultiplayer, std::vector<std::int32_t>(50, 0));
    // The list has to be present and empty, which is not the same as having no list.
    EXPECT_TRUE(r.BestTime && r.BestTime->empty());
    // Only the range is checked, so any character from 1 to 6 passes.
    EXPECT_GE(r.CurrentSelectedCharacter, 1);
    EXPECT_LE(r.CurrentSelectedCharacter, 6);
    EXPECT_EQ(r.playerAwatarId, 0) << "no avatar pictures";
    EXPECT_EQ(PlayerDataController::Instance.get(), &store);
    EXPECT_TRUE(store.gameObject().persistent());
    SaveFileLoad onDisk = loadSaveFile(savePath);
    ASSERT_EQ(onDisk.status, SaveFileLoad::Status::Loaded);
    EXPECT_EQ(onDisk.record.TotalCoin, 250);
}

// Six stored entries meet a catalogue of eight: the stored ones keep their places and the
// catalogue's entries 6 and 7 are appended, so entry 6 has speed 400 + 10 * 6 = 460.
TEST_F(StoreTest, AShorterListIsExtendedInMemoryWithoutWritingTheFile) {
    PlayerDataSerializeable old;
    old.TotalCoin = 777;
    old.PlayersList = std::vector<SCPlayerDataContainer>(6);
    (*old.PlayersList)[0].ID = 1;
    (*old.PlayersList)[0].Speed = 333;
    ASSERT_FALSE(saveSaveFile(savePath, old));
    // Taken before the store exists, so that any write during its start-up shows as a changed time
    // or size.
    auto written = std::filesystem::last_write_time(savePath);
    auto size = fileSize();
    PlayerDataController& store = makeStore(8);
    ASSERT_EQ(store.playerData->PlayersList->size(), 8u);
    EXPECT_FLOAT_EQ((*store.playerData->PlayersList)[0].Speed, 333) << "loaded entries are kept as they are";
    EXPECT_FLOAT_EQ((*store.playerData->PlayersList)[6].Speed, 460);
    EXPECT_EQ(store.playerData->TotalCoin, 777);
    EXPECT_EQ(fileSize(), size);
    EXPECT_EQ(std::filesystem::last_write_time(savePath), written) << "a successful load writes nothing";
    // Still six on disk: the two added entries exist in memory until something calls Save.
    EXPECT_EQ(loadSaveFile(savePath).record.PlayersList->size(), 6u);
}

// Both damaged files pass through the same directory, which is not emptied in between, so the
// second copy has to take the second place and leave the first alone.
TEST_F(StoreTest, AnUnreadableFileIsKeptAsideAndAFreshRecordSaved) {
    int kept = 0;
    for (std::string damaged : {std::string(), std::string("\x13\x37 not a save file at all", 24)}) {
        // In the second pass this overwrites the good record that the first pass saved.
        std::ofstream(savePath, std::ios::binary | std::ios::trunc) << damaged;
        LogCapture log;
        PlayerDataController& store = makeStore(8);
        EXPECT_EQ(store.playerData->TotalCoin, 100);
        EXPECT_EQ(loadSaveFile(savePath).status, SaveFileLoad::Status::Loaded) << "the fresh record replaced it";
        std::ifstream copy(unreadableCopyPath(savePath, ++kept), std::ios::binary);
        std::string keptBytes((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
        EXPECT_EQ(keptBytes, damaged);
        // One line for the whole recovery: keeping the copy and saving the fresh record add none
        // of their own.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("could not be read"), std::string::npos) << log.lines()[0];
    }
}

// A file that cannot be kept or cannot be read at all is never written over: the run plays on a
// fresh record in memory, says so, and counts every save that did not reach the file.
TEST_F(StoreTest, ASaveFileThatCannotBeKeptOrReadIsLeftAloneAndSavingIsHeld) {
    // The damage runs on an emptied directory before the store is made, and the logged text must
    // then appear in exactly one line.
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* logged;
    };
    // The first file can be read but not decoded, and directories block every place for its copy.
    // In the second case there is no file to read at all.
    const Case cases[] = {
        {"every place for a kept copy is taken",
         [&] {
             std::ofstream(savePath, std::ios::binary) << "damaged";
             for (int n = 1; n <= keptUnreadableCopies; ++n)
                 std::filesystem::create_directory(unreadableCopyPath(savePath, n));
         },
         "nor kept aside"},
        {"a directory where the file should be", [&] { std::filesystem::create_directory(savePath); },
         "it is left as it is, and this run plays on a fresh record that is not saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.damage();
        // The kind of entry at the path is remembered because the second case has a directory
        // there, which has no bytes to compare.
        const auto before = std::filesystem::status(savePath).type();
        LogCapture log;
        PlayerDataController& store = makeStore(8);
        ASSERT_TRUE(store.playerData);
        EXPECT_EQ(store.playerData->TotalCoin, 100) << "a fresh record to play on";
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(linesWith(log, c.logged), 1u) << log.lines().front();
        EXPECT_TRUE(store.savingHeld());
        // The record is changed first, so a save that slipped through would carry new data.
        store.playerData->TotalCoin = 5;
        store.Save();
        EXPECT_EQ(std::filesystem::status(savePath).type(), before);
        if (before == std::filesystem::file_type::regular) {
            std::ifstream in(savePath, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "damaged");
        }
        // Start-up already tried to save the fresh record, and the call above makes two. Held
        // saves count as failed even though nothing is written.
        EXPECT_EQ(store.failedSaves(), 2) << "the fresh record's save and this one";
        EXPECT_FALSE(store.saveProblem().empty());
        // Two saves failed but the warning appears once, so a long run does not repeat it at every
        // save.
        EXPECT_EQ(log.count("Progress is not being saved: " + store.saveProblem()), 1u);
    }
}

// A failed write does not hold later saves, unlike a file that could not be read at start-up: once
// the path is free again, the next Save writes as usual.
TEST_F(StoreTest, AFailedWriteIsCountedAndTheNextGoodOneStopsNothing) {
    PlayerDataController& store = makeStore(8);
    EXPECT_EQ(store.failedSaves(), 0);
    std::filesystem::remove(savePath);
    // A directory at the path cannot be replaced by a file, and unlike withdrawn permissions this
    // also stops the superuser.
    std::filesystem::create_directory(savePath);  // something else takes the file's place
    store.Save();
    EXPECT_EQ(store.failedSaves(), 1);
    EXPECT_NE(store.saveProblem().find(savePath), std::string::npos) << store.saveProblem();
    std::filesystem::remove(savePath);
    store.Save();
    EXPECT_EQ(loadSaveFile(savePath).status, SaveFileLoad::Status::Loaded);
    // The good save neither adds to the count nor resets it, so it remains a total for the run.
    EXPECT_EQ(store.failedSaves(), 1);
}

// A damaged racer entry must not make every race unfinishable: speeds that cannot drive a race
// and null entries take the catalogue's values; plausible speeds stay.
TEST_F(StoreTest, UnusableSpeedsAndBlankEntriesTakeTheCataloguesValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each pair is the stored speed and the speed expected after loading. A replaced value comes
    // from the same position in the catalogue, 400 + 10 * i, so entry 4 with -5 becomes 440.
    const std::vector<std::pair<float, float>> storedAndUsed = {
        {nan, 400}, {inf, 410}, {-inf, 420}, {0, 430}, {-5, 440}, {941, 450}, {940, 940}, {120, 120},
    };
    // 941 is just past twice the fastest catalogue speed (470), 940 is at it; 120 is slower than the
    // catalogue, but a race on it finishes.
    PlayerDataSerializeable old;
    old.PlayersList.emplace();
    for (size_t i = 0; i < storedAndUsed.size(); ++i) {
        SCPlayerDataContainer entry;
        entry.ID = static_cast<int>(i) + 1;
        entry.Speed = storedAndUsed[i].first;
        // Usable in every entry, so it must survive even where Speed is replaced: each speed is
        // judged by itself, not the entry as a whole.
        entry.Aispeed = 390;
        old.PlayersList->push_back(entry);
    }
    (*old.PlayersList)[2] = SCPlayerDataContainer{};  // a null entry in the file reads as blank
    ASSERT_FALSE(saveSaveFile(savePath, old));
    LogCapture log;
    PlayerDataController& store = makeStore(8);
    const auto& list = *store.playerData->PlayersList;
    for (size_t i = 0; i < storedAndUsed.size(); ++i) {
        // The blank entry is taken whole from the catalogue, so its Aispeed is not 390; it is
        // checked separately below.
        if (i == 2) continue;
        EXPECT_FLOAT_EQ(list[i].Speed, storedAndUsed[i].second) << "entry " << i;
        EXPECT_FLOAT_EQ(list[i].Aispeed, 390) << "entry " << i;
    }
    EXPECT_EQ(list[2].ID, 3);
    EXPECT_EQ(list[2].Name, "Form 3");
    EXPECT_FLOAT_EQ(list[2].Speed, 420);
    // 380 + 10 * 2, the catalogue's own value for this position.
    EXPECT_FLOAT_EQ(list[2].Aispeed, 400);
    EXPECT_TRUE(log.contains("The save file's racer entry 2 is empty; the catalogue's entry is used"));
    EXPECT_TRUE(log.contains(
        "The save file's Speed inf of racer entry 1 is not a usable speed; the catalogue's 410.000000 is used"));
    // Entries 0, 1, 3, 4 and 5. Entry 2 is reported as empty instead, and 6 and 7 are kept.
    EXPECT_EQ(linesWith(log, "is not a usable speed"), 5u);
}

// The picture's name is joined without a separator, so the picture lies next to the test directory
// and not inside it. TearDown does not reach it there; DeleteProfilePic at the end removes it.
TEST_F(StoreTest, PathsAndProfilePicture) {
    PlayerDataController& store = makeStore(1);
    EXPECT_EQ(store.saveFilePath(), dir.string() + "/GameStateqmr.Gd");
    EXPECT_EQ(store.profilePicPath(), dir.string() + "profile_pic.png") << "no separator before the picture's name";
    EXPECT_FALSE(store.LoadTextureFromFile());
    // Two pixels of four bytes each, opaque red and half-transparent blue, so a lost alpha channel
    // or swapped colours would show after the round trip.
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
