// brannock-save: dump a save file as JSON, edit it, write it back, load it.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/run_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/save_tool/record_json.h"
#include "game/data/save_file.h"

namespace {

namespace fs = std::filesystem;

using ToolRun = test::CommandResult;  // standard output and standard error together

// The shell redirection puts standard error into the captured output, so the tests can search
// error messages there. Arguments are joined without quoting, so paths passed in must hold no
// spaces.
ToolRun runTool(const std::string& arguments) {
    return test::runCommand(std::string(BRANNOCK_SAVE_TOOL) + " " + arguments + " 2>&1");
}

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array; directory_
        // takes the finished name afterwards.
        char pattern[] = "/tmp/brannock-save-tool-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }
    void TearDown() override { fs::remove_all(directory_); }
    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    std::string directory_;
};

TEST_F(SaveToolTest, DumpEditWriteLoad) {
    game::PlayerDataSerializeable record;
    record.StarsList = std::vector<std::int32_t>(50, 0);
    // Neither value has an exact decimal form of a few digits, so the pair shows whether floats
    // survive the trip through text.
    record.BestTime = std::vector<float>{0.1f, 1.0f / 3.0f};
    record.PlayersList = std::vector<game::SCPlayerDataContainer>(2);
    (*record.PlayersList)[1].Name = "Speedster";
    (*record.PlayersList)[1].Speed = 21.7f;
    // The result tests false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(game::saveSaveFile(path("in.Gd"), record));

    const ToolRun dumped = runTool("dump " + path("in.Gd"));
    ASSERT_EQ(dumped.exitCode, 0) << dumped.output;
    nlohmann::json json = nlohmann::json::parse(dumped.output);
    // An unset string dumps as null and an empty one as "", so the two stay distinct through an
    // edit.
    EXPECT_TRUE(json["userId"].is_null());
    EXPECT_EQ(json["countryCode"], "");
    EXPECT_EQ(json["PlayersList"][1]["Name"], "Speedster");
    EXPECT_TRUE(json["PlayersList"][0]["Name"].is_null());
    EXPECT_EQ(json["BestTime"].dump(), "[0.1,0.33333334]");  // shortest forms that read back exactly

    // The edits cover a number, a null string inside a list entry and a null string at the top
    // level.
    json["TotalCoin"] = 424242;
    json["PlayersList"][0]["Name"] = "Renamed";
    json["userId"] = "player-7";
    std::ofstream(path("edited.json")) << json.dump();
    const ToolRun written = runTool("write " + path("edited.json") + " " + path("out.Gd"));
    ASSERT_EQ(written.exitCode, 0) << written.output;

    const game::SaveFileLoad load = game::loadSaveFile(path("out.Gd"));
    ASSERT_EQ(load.status, game::SaveFileLoad::Status::Loaded) << load.error;
    // Comparing whole records also catches a member that the edit did not touch but the trip
    // through JSON changed.
    game::PlayerDataSerializeable expected = record;
    expected.TotalCoin = 424242;
    (*expected.PlayersList)[0].Name = "Renamed";
    expected.userId = "player-7";
    EXPECT_EQ(load.record, expected);
}

TEST_F(SaveToolTest, BadInputGivesAClearMessageAndAFailingExit) {
    // The explicit length of 12 (five leading bytes plus the seven of "garbage") keeps the zero
    // bytes; without it the string would end at the first one.
    std::ofstream(path("garbage.Gd"), std::ios::binary) << std::string("\0\1\0\0\0garbage", 12);
    const ToolRun unreadable = runTool("dump " + path("garbage.Gd"));
    EXPECT_NE(unreadable.exitCode, 0);
    EXPECT_NE(unreadable.output.find("at byte"), std::string::npos) << unreadable.output;
    EXPECT_NE(unreadable.output.find("expected"), std::string::npos) << unreadable.output;

    nlohmann::json json = game::playerDataToJson(game::PlayerDataSerializeable{});
    // The edits are picked to fail on one rule: 5000000000 is above 2147483647, and 1e39 is a
    // valid double but above the largest 32-bit float, about 3.4e38.
    const std::pair<const char*, std::function<void(nlohmann::json&)>> edits[] = {
        {"record.TotalCoin: expected a whole number that fits 32 bits", [](auto& j) { j["TotalCoin"] = 5000000000LL; }},
        {"record.isSoundOn: expected true or false", [](auto& j) { j["isSoundOn"] = 1; }},
        {"record.Rankk: expected no such member", [](auto& j) { j["Rankk"] = 1; }},
        {"record.xpoints: expected a value (the member is missing)", [](auto& j) { j.erase("xpoints"); }},
        {"record.PlayersList[0]: expected an object", [](auto& j) { j["PlayersList"] = {3}; }},
        {"record.SensivityValue: expected a number that fits a 32-bit float",
         [](auto& j) { j["SensivityValue"] = 1e39; }},
        {"record.SensivityValue: expected a number that fits a 32-bit float",
         [](auto& j) { j["SensivityValue"] = -1e300; }},
    };
    for (const auto& [message, edit] : edits) {
        // A fresh copy per round keeps one edit from leaking into the next, so the message found
        // belongs to this edit.
        nlohmann::json bad = json;
        edit(bad);
        std::ofstream(path("bad.json"), std::ios::trunc) << bad.dump();
        const ToolRun run = runTool("write " + path("bad.json") + " " + path("never.Gd"));
        EXPECT_NE(run.exitCode, 0) << message;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        // The output name is the same in all rounds, so a refused record must leave no file
        // behind, not even a partial one.
        EXPECT_FALSE(fs::exists(path("never.Gd")));
    }
}

}  // namespace
