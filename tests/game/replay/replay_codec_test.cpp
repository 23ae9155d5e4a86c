#include "game/replay/replay_codec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/game/replay/replay_fixture.h"

namespace {

using game::ReplayRefusal;

TEST(ReplayCodec, ReadsBackWhatItWrites) {
    const game::RaceReplay replay = test::sampleReplay();
    auto decoded = game::decodeReplay(game::encodeReplay(replay));
    ASSERT_TRUE(std::holds_alternative<game::RaceReplay>(decoded)) << std::get<ReplayRefusal>(decoded).message;
    EXPECT_EQ(std::get<game::RaceReplay>(decoded), replay);
    // Equal durations share one run of frames.
    EXPECT_EQ(replay.frames.size(), 3u);
    EXPECT_EQ(replay.frameCount(), 4u);
    EXPECT_FLOAT_EQ(replay.frameSeconds(2), 0.021f);
}

// Rewrites the checksum after a change, so that what is tested is the change itself.
void resealed(std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = game::crc32(std::span(bytes).first(bytes.size() - 4));
    std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
}

// A best run kept by a build of format 1 still gives its ghost: the file has none of what format 2
// added after the physics clock's phase (the race's number in its run, the pop-up and time scale
// at set-up, the clock at set-up, the carried counts), and reads as a first race set up afresh.
TEST(ReplayCodec, ReadsFilesOfTheFirstFormat) {
    const game::RaceReplay replay = test::sampleReplay();
    std::vector<std::uint8_t> bytes = game::encodeReplay(replay);
    const std::size_t added = bytes.size() - 14;  // magic, version and length come first
    // The body up to the phase: seed, random state, levels, fingerprints, build, record, phase frame.
    const std::size_t at = 14 + 8 + 32 + 4 + 4 + 8 + 8 + 4 + replay.build.size() + 4 + replay.record.size() + 4 + 8;
    const std::size_t format2 = 4 + 4 + 4 + 8 + 4 + 4 * replay.carriedCounts.size();
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + format2));
    bytes[8] = 1;
    const auto length = static_cast<std::uint32_t>(added - format2 - 4);
    std::memcpy(bytes.data() + 10, &length, 4);
    resealed(bytes);

    auto decoded = game::decodeReplay(bytes);
    ASSERT_TRUE(std::holds_alternative<game::RaceReplay>(decoded)) << std::get<ReplayRefusal>(decoded).message;
    game::RaceReplay expected = replay;
    expected.raceOfRun = 1;
    expected.popUp = -1;
    expected.timeScale = 1;
    expected.setUpPhase = -1;
    expected.carriedCounts.clear();
    EXPECT_EQ(std::get<game::RaceReplay>(decoded), expected);
}

TEST(ReplayCodec, RefusesDamagedAndNewerFilesSayingWhich) {
    const std::vector<std::uint8_t> good = game::encodeReplay(test::sampleReplay());
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        ReplayRefusal::Reason reason;
        const char* says;
    };
    const std::size_t body = 14;  // magic, version and length come first
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, ReplayRefusal::Reason::Damaged, "does not start as a replay file does"},
        {"other magic", [](auto& b) { b[0] = 'X'; }, ReplayRefusal::Reason::Damaged, "does not start as"},
        {"a flipped byte", [&](auto& b) { b[body + 20] ^= 1; }, ReplayRefusal::Reason::Damaged,
         "checksum does not match"},
        {"cut short", [](auto& b) { b.resize(b.size() - 5); }, ReplayRefusal::Reason::Damaged,
         "where its header promises"},
        {"a newer format", [](auto& b) { b[8] = 3; }, ReplayRefusal::Reason::NewerFormat,
         "of format 3; this build reads format 2 and older"},
        {"format 0", [](auto& b) { b[8] = 0; }, ReplayRefusal::Reason::Damaged, "format number is 0"},
        // A count far beyond what the body holds, checksum and all made to fit.
        {"a count past the end",
         [&](auto& b) {
             // The run seed, random state, levels and fingerprints (8 + 32 + 8 + 16 bytes) precede the build name's length.
             const std::uint32_t huge = 0x7FFFFFFF;
             std::memcpy(b.data() + body + 64, &huge, 4);
             resealed(b);
         },
         ReplayRefusal::Reason::Damaged, "ends in the middle of a field"},
        {"trailing bytes",
         [&](auto& b) {
             b.insert(b.end() - 4, {1, 2, 3});
             const auto length = static_cast<std::uint32_t>(b.size() - body - 4);
             std::memcpy(b.data() + 10, &length, 4);
             resealed(b);
         },
         ReplayRefusal::Reason::Damaged, "3 bytes follow its last field"},
        {"an unknown input kind",
         [&](auto& b) {
             // The first input's kind byte: found by its frame (0) followed by kind Press (0) and x = 270.
             const float x = 270;
             for (std::size_t i = body; i + 9 < b.size(); ++i)
                 if (b[i + 4] == 0 && std::memcmp(b.data() + i + 5, &x, 4) == 0) {
                     b[i + 4] = 9;
                     break;
                 }
             resealed(b);
         },
         ReplayRefusal::Reason::Damaged, "an input of unknown kind 9"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        auto decoded = game::decodeReplay(bytes);
        ASSERT_TRUE(std::holds_alternative<ReplayRefusal>(decoded)) << c.name;
        const ReplayRefusal& refusal = std::get<ReplayRefusal>(decoded);
        EXPECT_EQ(refusal.reason, c.reason) << c.name;
        EXPECT_NE(refusal.message.find(c.says), std::string::npos) << c.name << ": " << refusal.message;
        EXPECT_EQ(refusal.message.find('\n'), std::string::npos) << c.name;
    }
}

}  // namespace
