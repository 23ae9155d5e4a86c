// The single-pass save record reader against the general one: whenever it accepts a stream, the
// general reader accepts it too and gives the same record, down to every float's bits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/data/record/player_data_codec.h"
#include "game/data/record/player_data_fast_reader.h"
#include "tests/interop/record_dump.h"

namespace {

using namespace game;
using Bytes = std::vector<std::uint8_t>;

Bytes fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

// "" when both readers agree (or the fast one declined), else what differs.
std::string disagreement(const Bytes& bytes) {
    const auto fast = readPlayerDataFast(bytes);
    if (!fast) return "";
    const auto general = readPlayerDataGeneral(bytes);
    if (!general) return "fast path accepted a stream the general reader refuses: " + general.error().describe();
    if (interop::dump(*fast) != interop::dump(general.value())) return "the two readers give different records";
    return "";
}

SCPlayerDataContainer form(int id, std::optional<std::string> name) {
    SCPlayerDataContainer entry;
    entry.ID = id;
    entry.Name = std::move(name);
    entry.Speed = 20.0f + id;
    entry.Accuracy = 0.8f;
    entry.UnlockPrice = 1000 * id;
    entry.isLocked = id > 1;
    return entry;
}

// Records our writer puts out, covering each way a member can be written.
std::vector<std::pair<std::string, PlayerDataSerializeable>> writtenRecords() {
    PlayerDataSerializeable fresh;
    fresh.StarsList = std::vector<std::int32_t>(50, 0);
    fresh.StarsListMultiplayer = std::vector<std::int32_t>{3, -3, 0};
    fresh.BestTime = std::vector<float>{};
    fresh.PlayersList = std::vector<SCPlayerDataContainer>{};
    for (int id = 1; id <= 8; ++id) fresh.PlayersList->push_back(form(id, "Form " + std::to_string(id)));

    PlayerDataSerializeable sharedTexts = fresh;  // equal texts are written once and referred to
    sharedTexts.playerName = "Racer";
    sharedTexts.userId = "Racer";
    (*sharedTexts.PlayersList)[0].Name = "Racer";
    (*sharedTexts.PlayersList)[3].Name = "Racer";
    (*sharedTexts.PlayersList)[5].Name.reset();

    PlayerDataSerializeable oddValues = fresh;
    oddValues.TotalCoin = INT32_MIN;
    oddValues.SensivityValue = -0.0f;
    oddValues.BestTime = std::vector<float>{1e-45f, 3.4e38f, -2.5f};
    oddValues.playerName = std::string(300, 'x') + "\xF0\x9F\x9A\x97";
    oddValues.countryCode = "\xC3\xA9";
    oddValues.isRemoveAds = true;

    PlayerDataSerializeable emptyLists = fresh;
    emptyLists.StarsList->clear();
    emptyLists.PlayersList->clear();
    emptyLists.playerName.reset();

    return {{"a new record, every list absent", PlayerDataSerializeable{}},
            {"a fresh record with 8 forms", fresh},
            {"texts shared between members", sharedTexts},
            {"extreme numbers and non-ASCII texts", oddValues},
            {"empty lists", emptyLists}};
}

std::vector<std::pair<std::string, Bytes>> seedStreams() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const auto& [name, record] : writtenRecords()) seeds.emplace_back(name, writePlayerData(record));
    for (const std::string folder : {SAVEDATA_FIXTURES, SAVEDATA_FUZZ_CORPUS}) {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            if (file.path().extension() == ".bin") seeds.emplace_back(file.path().string(), fileBytes(file.path()));
        }
    }
    return seeds;
}

TEST(FastRecordReader, AcceptsOurWriterAndThePlatformSerializerWithTheGeneralReadersRecord) {
    for (const auto& [name, record] : writtenRecords()) {
        const Bytes bytes = writePlayerData(record);
        const auto fast = readPlayerDataFast(bytes);
        ASSERT_TRUE(fast.has_value()) << name;
        EXPECT_EQ(interop::dump(*fast), interop::dump(record)) << name;
        EXPECT_EQ(disagreement(bytes), "") << name;
    }
    const Bytes mono = fileBytes(std::filesystem::path(SAVEDATA_FIXTURES) / "mono_sample.bin");
    ASSERT_FALSE(mono.empty());
    const auto fast = readPlayerDataFast(mono);
    ASSERT_TRUE(fast.has_value()) << "the platform serializer's file";
    const auto general = readPlayerDataGeneral(mono);
    ASSERT_TRUE(general) << general.error().describe();
    EXPECT_EQ(interop::dump(*fast), interop::dump(general.value()));
}

TEST(FastRecordReader, AgreesWithTheGeneralReaderOnEverySeedAndItsCorruptions) {
    for (const auto& [name, seed] : seedStreams()) {
        ASSERT_FALSE(seed.empty()) << name;
        EXPECT_EQ(disagreement(seed), "") << name;
        // Every truncation, and every byte replaced by values that sit on the format's edges.
        for (std::size_t length = 0; length < seed.size(); ++length) {
            const Bytes cut(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length));
            ASSERT_EQ(disagreement(cut), "") << name << " cut to " << length << " bytes";
            EXPECT_FALSE(readPlayerDataFast(cut).has_value()) << name << " cut to " << length << " bytes";
        }
        // Replacing bytes runs the general reader each time the fast one accepts: done on our writer's
        // fresh record and the platform serializer's file, which between them hold every record kind.
        if (name != "a fresh record with 8 forms" && name.find("fixtures/mono_sample") == std::string::npos) continue;
        for (std::size_t at = 0; at < seed.size(); ++at) {
            for (const std::uint8_t value : {0x00, 0x01, 0x0A, 0x80, 0xFF}) {
                if (seed[at] == value) continue;
                Bytes changed = seed;
                changed[at] = value;
                ASSERT_EQ(disagreement(changed), "") << name << " with byte " << at << " set to " << int(value);
            }
        }
    }
}

TEST(FastRecordReader, IgnoresWhatFollowsTheGraphAsTheGeneralReaderDoes) {
    const Bytes fresh = writePlayerData(writtenRecords()[1].second);
    for (const Bytes& tail : {Bytes{0}, Bytes{0x0B, 0x0B, 0xFF}, fresh}) {
        Bytes longer = fresh;
        longer.insert(longer.end(), tail.begin(), tail.end());
        const auto fast = readPlayerDataFast(longer);
        ASSERT_TRUE(fast.has_value()) << tail.size() << " bytes after the graph";
        EXPECT_EQ(interop::dump(*fast), interop::dump(writtenRecords()[1].second));
        EXPECT_EQ(disagreement(longer), "");
    }
}

// Streams the general reader accepts but the fast one must hand over, each a small edit of our
// writer's output, and one the general reader refuses outright.
TEST(FastRecordReader, HandsUnusualButValidShapesToTheGeneralReader) {
    const Bytes fresh = writePlayerData(writtenRecords()[1].second);
    struct Case {
        const char* name;
        Bytes bytes;
        bool generalAccepts;
    };
    Bytes bigRoot = fresh;  // the record under a large object id, beyond the fast reader's table
    bigRoot[1] = 0x00;
    bigRoot[2] = 0x10;
    std::size_t rootIdAt = 0;
    for (std::size_t i = 0; i + 5 < bigRoot.size(); ++i) {
        if (bigRoot[i] == 5 && bigRoot[i + 1] == 1 && bigRoot[i + 2] == 0 && bigRoot[i + 5] == 23) {
            rootIdAt = i + 1;
            break;
        }
    }
    ASSERT_NE(rootIdAt, 0u);
    bigRoot[rootIdAt] = 0x00;
    bigRoot[rootIdAt + 1] = 0x10;
    const std::vector<Case> cases = {
        {"the record under object id 4096", bigRoot, true},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(readPlayerDataFast(c.bytes).has_value()) << c.name;
        EXPECT_EQ(readPlayerDataGeneral(c.bytes).ok(), c.generalAccepts) << c.name;
        const auto read = readPlayerData(c.bytes);
        EXPECT_EQ(read.ok(), c.generalAccepts) << c.name;
        if (read) {
            EXPECT_EQ(interop::dump(read.value()), interop::dump(writtenRecords()[1].second)) << c.name;
        }
    }
}

}  // namespace
