// Save files cross between our codec and the platform's own BinaryFormatter (run under Mono).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "game/data/nrbf/reader.h"
#include "game/data/record/player_data_codec.h"
#include "game/data/save_file.h"
#include "tests/interop/record_dump.h"
#include "tests/support/run_command.h"

namespace {

// The C# program's assembly; our writer must file the classes under this name for Mono to find them.
const char* const interopLibrary = "BrannockSaveInterop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

using test::CommandResult;
CommandResult run(const std::string& command) { return test::runCommand(command); }

// A file that cannot be opened gives an empty vector and no error, so the failure shows only in
// what the caller makes of the bytes.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The C# program is compiled once for the suite, and its outcome is left in static strings that
// SetUp turns into a skip or a failure for each test. Each test then works in a temporary
// directory of its own: path() names files in it, and mono() runs the compiled program on them.
class SaveInteropTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Both tools are needed. A machine without them skips the tests, whereas a program that
        // does not compile fails them.
        if (run("command -v mcs >/dev/null && command -v mono >/dev/null").exitCode != 0) {
            skipReason_ = "mcs and mono are not installed (Debian packages mono-mcs, mono-runtime)";
            return;
        }
        // CTest runs each case in its own process, possibly at once: each compiles into a folder of
        // its own (the file name stays, because it is the assembly name the save files carry).
        const std::string folder = std::string(SAVE_INTEROP_BUILD_DIR) + "/program-" + std::to_string(::getpid());
        if (run("mkdir -p " + folder).exitCode != 0) compileError_ = "cannot make " + folder;
        program_ = folder + "/BrannockSaveInterop.exe";
        const std::string sources =
            std::string(SAVE_INTEROP_SOURCE_DIR) + "/SaveRecord.cs " + SAVE_INTEROP_SOURCE_DIR + "/SaveInterop.cs";
        const CommandResult compiled = run("mcs -nologo -out:" + program_ + " " + sources + " 2>&1");
        // An empty compileError_ means success to SetUp, so a compiler that fails silently still
        // needs a text here. The 2>&1 above brings its messages into the output.
        if (compiled.exitCode != 0) compileError_ = compiled.output.empty() ? "mcs failed" : compiled.output;
    }

    static void TearDownTestSuite() {
        // Cutting at the last slash leaves the folder made for this process. When the suite was
        // skipped program_ is empty and there is nothing to remove.
        if (!program_.empty()) run("rm -rf " + program_.substr(0, program_.rfind('/')));
    }

    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        ASSERT_TRUE(compileError_.empty()) << compileError_;
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/brannock-interop-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }
    void TearDown() override {
        // TearDown also runs after SetUp has skipped or failed, when directory_ may still be
        // empty.
        if (!directory_.empty()) run("rm -rf '" + directory_ + "'");
    }

    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    CommandResult mono(const std::string& arguments) const { return run("mono " + program_ + " " + arguments); }

    // Has Mono write its sample record and reads it back with our codec.
    game::PlayerDataSerializeable monoSample() {
        // The file stays in the test's directory as mono.bin, and several tests read it again
        // after this call. EXPECT is used because ASSERT cannot leave a function that returns a
        // value.
        EXPECT_EQ(mono("sample " + path("mono.bin")).exitCode, 0);
        auto record = game::readPlayerData(readBytes(path("mono.bin")));
        EXPECT_TRUE(record) << record.error().describe();
        // After a failed read the test goes on with a default record; the failure has already been
        // reported above.
        return record ? record.value() : game::PlayerDataSerializeable{};
    }

    static inline std::string skipReason_;
    static inline std::string compileError_;
    static inline std::string program_;
    std::string directory_;
};

// A second record beside Mono's sample, with full lists of zeros, an empty BestTime and eight
// entries. Entry i = 3, for instance, has ID 4, the name "Form 3", Speed 15.5, Aispeed 8.25 and is
// locked. Even entries all share the name "Form", and multiples of 0.1 test floats that have no
// exact binary form.
game::PlayerDataSerializeable freshLikeRecord() {
    game::PlayerDataSerializeable record;
    record.TotalCoin = 100;
    record.totalLightBombCount = 100;
    record.StarsList = std::vector<std::int32_t>(50, 0);
    record.StarsListMultiplayer = std::vector<std::int32_t>(50, 0);
    record.BestTime = std::vector<float>{};
    record.PlayersList = std::vector<game::SCPlayerDataContainer>{};
    for (int i = 0; i < 8; ++i) {
        game::SCPlayerDataContainer entry;
        entry.ID = i + 1;
        entry.Name =
            i % 2 ? std::optional<std::string>("Form " + std::to_string(i)) : std::optional<std::string>("Form");
        entry.Speed = 12.5f + i;
        entry.Aispeed = 11.25f - i;
        entry.Accelration = 0.1f * i;
        entry.isLocked = i > 2;
        record.PlayersList->push_back(entry);
    }
    return record;
}

TEST_F(SaveInteropTest, MonoWrittenFileLoadsFieldForField) {
    const game::PlayerDataSerializeable loaded = monoSample();
    const CommandResult monoView = mono("dump " + path("mono.bin"));
    ASSERT_EQ(monoView.exitCode, 0);
    EXPECT_EQ(interop::dump(loaded), monoView.output);

    // The sample really holds the awkward cases it is meant to.
    ASSERT_TRUE(loaded.PlayersList.has_value());
    const auto& entries = *loaded.PlayersList;
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].Name, loaded.playerName);
    EXPECT_FALSE(entries[2].Name.has_value());
    EXPECT_EQ(entries[3].Name, std::optional<std::string>(""));
    // The format stores a string's length seven bits to a byte, so a name of more than 127 bytes
    // needs a length prefix of more than one byte.
    EXPECT_GT(entries[4].Name->size(), 127u);
    EXPECT_FALSE(loaded.userId.has_value());
    EXPECT_EQ(loaded.countryCode, std::optional<std::string>(""));
    EXPECT_EQ(loaded.TotalCoin, -5);
    EXPECT_EQ(loaded.StarsList->size(), 50u);

    auto graph = game::nrbf::readGraph(readBytes(path("mono.bin")));
    ASSERT_TRUE(graph);
    const auto& g = graph.value();
    const auto* list = g.classAt(*g.rootClass()->member("PlayersList"));
    ASSERT_NE(list, nullptr);
    const auto* items = g.arrayAt(*list->member("_items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->length, 16);  // capacity 16, five entries, then a run of nulls
    // Only the entries are held as elements; the eleven nulls that fill the array up to 16 are not
    // stored one by one.
    EXPECT_EQ(items->elements.size(), 5u);
    // The shared name is one string object that both entries and playerName refer to.
    const auto& first = std::get<game::nrbf::ClassObject>(g.object(std::get<game::nrbf::ObjectRef>(items->at(0))));
    EXPECT_EQ(*first.member("Name"), *g.rootClass()->member("playerName"));
}

TEST_F(SaveInteropTest, MonoReadsEveryValueWeWrite) {
    game::SaveFormatOptions options;
    options.libraryName = interopLibrary;
    for (const auto& record : {monoSample(), freshLikeRecord()}) {
        // The save call returns something that tests true on failure, hence ASSERT_FALSE.
        ASSERT_FALSE(game::saveSaveFile(path("ours.bin"), record, options));
        const CommandResult monoView = mono("dump " + path("ours.bin"));
        ASSERT_EQ(monoView.exitCode, 0);
        // Mono's view is compared with the record in memory, not with our own rereading of the
        // file, so a mistake shared by our writer and reader cannot cancel out.
        EXPECT_EQ(monoView.output, interop::dump(record));
    }
}

TEST_F(SaveInteropTest, RecordRoundTripsThroughOurCodecAndThroughMono) {
    game::SaveFormatOptions options;
    options.libraryName = interopLibrary;
    for (const auto& record : {monoSample(), freshLikeRecord()}) {
        // The first leg stays in memory and involves only our codec, so a failure here is not
        // Mono's doing. The second leg goes through files: ours is written, Mono rewrites it and
        // we load the result.
        const auto ours = game::readPlayerData(game::writePlayerData(record, options));
        ASSERT_TRUE(ours) << ours.error().describe();
        EXPECT_EQ(ours.value(), record);

        ASSERT_FALSE(game::saveSaveFile(path("ours.bin"), record, options));
        ASSERT_EQ(mono("rewrite " + path("ours.bin") + " " + path("rewritten.bin")).exitCode, 0);
        const auto back = game::loadSaveFile(path("rewritten.bin"));
        ASSERT_EQ(back.status, game::SaveFileLoad::Status::Loaded) << back.error;
        // The dumps are compared as well as the records because their text shows which field
        // differs.
        EXPECT_EQ(interop::dump(back.record), interop::dump(record));
        EXPECT_EQ(back.record, record);
    }
}

// The platform's formatter reads one object graph and leaves what follows; so do we.
TEST_F(SaveInteropTest, BytesAfterTheGraphAreIgnoredAsTheFormatterIgnoresThem) {
    const game::PlayerDataSerializeable sample = monoSample();
    std::vector<std::uint8_t> bytes = readBytes(path("mono.bin"));
    // The explicit length keeps the leading zero byte; built from the literal alone, the string
    // would end there and be empty.
    const std::string tail = std::string("bytes after the graph ") + std::string("\x00\x0b\xff", 3);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    {
        // The block closes the stream, and so flushes it, before Mono opens the file.
        std::ofstream out(path("longer.bin"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const CommandResult monoView = mono("dump " + path("longer.bin"));
    ASSERT_EQ(monoView.exitCode, 0) << "the formatter reads such a file";
    const auto loaded = game::loadSaveFile(path("longer.bin"));
    ASSERT_EQ(loaded.status, game::SaveFileLoad::Status::Loaded) << loaded.error;
    EXPECT_EQ(interop::dump(loaded.record), monoView.output);
    // The sample was loaded before the tail was added, so this shows that the extra bytes changed
    // nothing.
    EXPECT_EQ(loaded.record, sample);
}

// The formatter writes a null inside the racer list; it loads as a blank entry in its place.
TEST_F(SaveInteropTest, ANullRacerEntryWrittenByTheFormatterLoadsAsABlankEntry) {
    const game::PlayerDataSerializeable sample = monoSample();
    ASSERT_EQ(mono("sample-null " + path("null.bin")).exitCode, 0);
    const CommandResult monoView = mono("dump " + path("null.bin"));
    ASSERT_EQ(monoView.exitCode, 0);
    // Makes sure the file really holds a null at index 2; otherwise the test would not exercise
    // the case.
    ASSERT_NE(monoView.output.find("PlayersList[2]=null"), std::string::npos) << monoView.output;
    const auto loaded = game::loadSaveFile(path("null.bin"));
    ASSERT_EQ(loaded.status, game::SaveFileLoad::Status::Loaded) << loaded.error;
    // Only entry 2 is blanked and the rest keep their places, so a loader that dropped the null
    // and moved later entries up would fail.
    game::PlayerDataSerializeable expected = sample;
    (*expected.PlayersList)[2] = game::SCPlayerDataContainer{};
    EXPECT_EQ(loaded.record, expected);
}

}  // namespace
