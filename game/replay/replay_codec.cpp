/*
 * Turns a RaceReplay into the bytes of a replay file and back, and works on its run-length list of
 * frame durations. encodeReplay puts the fields one after another into a body, then wraps it in a
 * header and a checksum; decodeReplay checks that wrapping first and only then reads the body, in
 * the same order. No field carries a tag, so the two must change together, with a new format
 * version whenever the layout changes. A short read or an impossible count leaves a lasting mark
 * in the Reader, so most fields need no check of their own.
 */
#include "game/replay/replay_codec.h"

#include <array>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "game/data/nrbf/byte_cursor.h"

namespace game {
namespace {

// A string_view leaves out the closing zero, so this is 8 bytes; decodeReplay's fixed offsets 8
// (version) and 10 (length) rest on that.
constexpr std::string_view kMagic = "BRNKRPLY";
constexpr std::size_t kPreamble = 8 + 2 + 4;  // magic, version, body length
// Limits a damaged length cannot get past: a race of an hour at 240 frames a second.
constexpr std::uint32_t kMostItems = 1u << 20;
constexpr std::uint32_t kMostBytes = 1u << 20;

// Appends values to a growing byte vector, without padding between them.
class Writer {
public:
    // The value's bytes go out as they lie in memory, so the type of a field is part of the
    // format: widening one from 32 to 64 bits shifts everything after it.
    template <class T>
    void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void putBytes(std::span<const std::uint8_t> data) {
        put(static_cast<std::uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    void putText(std::string_view text) { putBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}); }
    std::vector<std::uint8_t> bytes;
};

// Reads the body; a read past its end or a count beyond the limits marks it damaged.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> body) : cursor_(body) {}
    // A failed read marks the Reader and nothing clears the mark, so a caller may read on and look
    // at `failed` later.
    template <class T>
    T get() {
        T value{};
        if (!cursor_.read(value)) failed = true;
        return value;
    }
    // Reads an item count and checks it before the caller sizes a vector by it. `itemSize` is the
    // fewest bytes one item takes: a count of 1000 with itemSize 8 needs 8000 bytes left. The
    // product is taken in 64 bits so that it cannot wrap. Once anything has failed the count is 0,
    // which makes the caller's loop empty.
    std::uint32_t count(std::size_t itemSize) {
        auto n = get<std::uint32_t>();
        if (n > kMostItems || static_cast<std::uint64_t>(n) * itemSize > cursor_.remaining()) failed = true;
        return failed ? 0 : n;
    }
    std::string text() {
        std::uint32_t n = count(1);
        std::string_view view;
        if (n > kMostBytes || !cursor_.readView(n, view)) failed = true;
        return failed ? std::string() : std::string(view);
    }
    std::vector<std::uint8_t> data() {
        std::string bytes = text();
        return {bytes.begin(), bytes.end()};
    }
    std::size_t remaining() const { return cursor_.remaining(); }
    bool failed = false;

private:
    nrbf::ByteCursor cursor_;
};

// These bits are stored in the file, so a value must keep its meaning; a further flag needs an
// unused bit.
enum Flags : std::uint8_t { kFinished = 1, kWon = 2, kFrameLimit = 4, kPhysicsRestarted = 8 };

ReplayRefusal damaged(std::string why) { return {ReplayRefusal::Reason::Damaged, "the replay is damaged: " + why}; }

}  // namespace

// The common reflected CRC-32: the text "123456789" gives 0xCBF43926. The table, built on the
// first call, holds the effect of eight single-bit steps for each byte value, so the loop below
// takes one lookup per byte.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> encodeReplay(const RaceReplay& r) {
    Writer body;
    body.put(r.runSeed);
    for (std::uint64_t word : r.randomState) body.put(word);
    body.put(r.levelRaced);
    body.put(r.levelShown);
    body.put(r.designerData);
    body.put(r.floatResults);
    body.putText(r.build);
    body.putBytes(r.record);
    body.put(r.phaseFrame);
    body.put(r.physicsPhase);
    body.put(r.raceOfRun);
    body.put(r.popUp);
    body.put(r.timeScale);
    body.put(r.setUpPhase);
    body.put(static_cast<std::uint32_t>(r.carriedCounts.size()));
    for (std::int32_t count : r.carriedCounts) body.put(count);
    body.put(static_cast<std::uint8_t>((r.finished ? kFinished : 0) | (r.won ? kWon : 0) |
                                       (r.frameLimit ? kFrameLimit : 0) |
                                       (r.physicsRestarted ? kPhysicsRestarted : 0)));
    body.put(r.raceSeconds);
    body.putText(r.raceLine);
    body.put(static_cast<std::uint32_t>(r.frames.size()));
    for (const FrameRun& run : r.frames) {
        body.put(run.seconds);
        body.put(run.count);
    }
    body.put(static_cast<std::uint32_t>(r.inputs.size()));
    for (const ReplayInput& input : r.inputs) {
        body.put(input.frame);
        // The kind takes one byte and decides what follows it, so an input is 21 bytes for a
        // pointer, 9 for a UiKey and 10 for a KeyChange.
        body.put(input.kind);
        switch (input.kind) {
            case ReplayInput::Kind::Press:
            case ReplayInput::Kind::Move:
            case ReplayInput::Kind::Release:
                body.put(input.x);
                body.put(input.y);
                body.put(input.screenWidth);
                body.put(input.screenHeight);
                break;
            case ReplayInput::Kind::UiKey: body.put(input.key); break;
            case ReplayInput::Kind::KeyChange:
                body.put(input.key);
                body.put(static_cast<std::uint8_t>(input.down));
                break;
        }
    }
    body.put(static_cast<std::uint32_t>(r.checkpoints.size()));
    for (const RaceCheckpoint& checkpoint : r.checkpoints) {
        body.put(checkpoint.frame);
        body.put(checkpoint.digest);
    }
    body.put(static_cast<std::uint32_t>(r.ghost.size()));
    for (const GhostSample& sample : r.ghost) {
        body.put(sample.seconds);
        body.put(sample.x);
        body.put(sample.y);
        body.put(sample.z);
        body.put(static_cast<std::uint8_t>(sample.form));
    }

    Writer file;
    file.bytes.insert(file.bytes.end(), kMagic.begin(), kMagic.end());
    file.put(kReplayFormatVersion);
    file.put(static_cast<std::uint32_t>(body.bytes.size()));
    file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
    // The checksum is worked out before put appends it, so it covers magic, version, length and
    // body but not itself.
    file.put(crc32(file.bytes));
    return file.bytes;
}

std::variant<RaceReplay, ReplayRefusal> decodeReplay(std::span<const std::uint8_t> bytes) {
    // The size is tested first so that memcmp does not read past a shorter input.
    if (bytes.size() < kMagic.size() || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        return damaged("it does not start as a replay file does");
    // The least a file can be is 18 bytes: 14 of preamble and 4 of checksum. Past this test the
    // subtractions below cannot wrap.
    if (bytes.size() < kPreamble + 4) return damaged("it ends before its body");
    std::uint16_t version = 0;
    std::uint32_t length = 0;
    // Copied rather than read through a cast pointer: offset 10 is not a multiple of 4, so the
    // length may be misaligned.
    std::memcpy(&version, bytes.data() + 8, sizeof version);
    std::memcpy(&length, bytes.data() + 10, sizeof length);
    // A newer file is named as such even when this build cannot check the rest of it.
    if (version > kReplayFormatVersion)
        return ReplayRefusal{ReplayRefusal::Reason::NewerFormat,
                             "the replay is of format " + std::to_string(version) + "; this build reads format " +
                                 std::to_string(kReplayFormatVersion) + " and older"};
    if (version == 0) return damaged("its format number is 0");
    // The length must match exactly, neither short nor long: a file of 100 bytes has to promise a
    // body of 82.
    if (length != bytes.size() - kPreamble - 4)
        return damaged("it holds " + std::to_string(bytes.size()) + " bytes where its header promises " +
                       std::to_string(static_cast<std::uint64_t>(length) + kPreamble + 4));
    std::uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - 4, sizeof stored);
    if (crc32(bytes.first(bytes.size() - 4)) != stored) return damaged("its checksum does not match its content");

    // The Reader sees the body alone, so a field that runs too far fails instead of taking the
    // checksum's bytes as its own.
    Reader in(bytes.subspan(kPreamble, length));
    RaceReplay r;
    r.runSeed = in.get<std::uint64_t>();
    for (std::uint64_t& word : r.randomState) word = in.get<std::uint64_t>();
    r.levelRaced = in.get<std::int32_t>();
    r.levelShown = in.get<std::int32_t>();
    r.designerData = in.get<std::uint64_t>();
    r.floatResults = in.get<std::uint64_t>();
    r.build = in.text();
    r.record = in.data();
    r.phaseFrame = in.get<std::uint32_t>();
    r.physicsPhase = in.get<double>();
    // A format 1 body lacks these fields. They keep RaceReplay's defaults, among them a setUpPhase
    // of -1, which tells a playback that the phase was not recorded.
    if (version >= 2) {
        r.raceOfRun = in.get<std::uint32_t>();
        r.popUp = in.get<std::int32_t>();
        r.timeScale = in.get<float>();
        r.setUpPhase = in.get<double>();
        r.carriedCounts.resize(in.count(4));
        for (std::int32_t& count : r.carriedCounts) count = in.get<std::int32_t>();
    }
    auto flags = in.get<std::uint8_t>();
    r.finished = flags & kFinished;
    r.won = flags & kWon;
    r.frameLimit = flags & kFrameLimit;
    r.physicsRestarted = flags & kPhysicsRestarted;
    r.raceSeconds = in.get<float>();
    r.raceLine = in.text();
    r.frames.resize(in.count(8));
    for (FrameRun& run : r.frames) {
        run.seconds = in.get<float>();
        run.count = in.get<std::uint32_t>();
    }
    // 5 bytes are the frame and the kind, which every input has; what follows depends on the kind,
    // so this is only a lower bound.
    r.inputs.resize(in.count(5));
    for (ReplayInput& input : r.inputs) {
        input.frame = in.get<std::uint32_t>();
        input.kind = in.get<ReplayInput::Kind>();
        switch (input.kind) {
            case ReplayInput::Kind::Press:
            case ReplayInput::Kind::Move:
            case ReplayInput::Kind::Release:
                input.x = in.get<float>();
                input.y = in.get<float>();
                input.screenWidth = in.get<float>();
                input.screenHeight = in.get<float>();
                break;
            case ReplayInput::Kind::UiKey: input.key = in.get<std::int32_t>(); break;
            case ReplayInput::Kind::KeyChange:
                input.key = in.get<std::int32_t>();
                input.down = in.get<std::uint8_t>() != 0;
                break;
            // How many bytes an unknown kind takes cannot be told, so the fields after it could
            // not be found.
            default: return damaged("an input of unknown kind " + std::to_string(static_cast<int>(input.kind)));
        }
        // Leaves at the first failed input, so a body that runs out early does not cost a pass
        // over every remaining entry.
        if (in.failed) break;
    }
    r.checkpoints.resize(in.count(12));
    for (RaceCheckpoint& checkpoint : r.checkpoints) {
        checkpoint.frame = in.get<std::uint32_t>();
        checkpoint.digest = in.get<std::uint64_t>();
    }
    // Four floats and one byte for the form, as encodeReplay writes them.
    r.ghost.resize(in.count(17));
    for (GhostSample& sample : r.ghost) {
        sample.seconds = in.get<float>();
        sample.x = in.get<float>();
        sample.y = in.get<float>();
        sample.z = in.get<float>();
        sample.form = in.get<std::uint8_t>();
    }
    // Comes before the test for leftover bytes, since what remains after a failed read says
    // nothing about the layout.
    if (in.failed) return damaged("its body ends in the middle of a field");
    if (in.remaining() != 0) return damaged(std::to_string(in.remaining()) + " bytes follow its last field");
    return r;
}

std::uint32_t RaceReplay::frameCount() const {
    std::uint32_t n = 0;
    for (const FrameRun& run : frames) n += run.count;
    return n;
}

// Walks the runs, taking each one's length off the index. With runs of 3 frames at 0.016 and 2 at
// 0.033, index 4 passes the first run, becomes 1 and gives 0.033; index 5 passes both and gives 0.
float RaceReplay::frameSeconds(std::uint32_t index) const {
    for (const FrameRun& run : frames) {
        if (index < run.count) return run.seconds;
        index -= run.count;
    }
    return 0;
}

// Only the last run can grow, which keeps the frames in order. The durations are compared exactly:
// merging nearly equal ones would hand a playback other durations than the race had.
void RaceReplay::addFrame(float seconds) {
    if (!frames.empty() && frames.back().seconds == seconds)
        ++frames.back().count;
    else
        frames.push_back({seconds, 1});
}

}  // namespace game
