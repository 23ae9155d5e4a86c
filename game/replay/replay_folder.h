// The replays/ folder of the data directory: the last few races ("race-000042.brr", the highest
// number the newest; the oldest beyond kKeptRecentRaces are dropped) and the best run of each
// level ("best-level-07.brr", the quickest won race). Every file is written atomically, as the
// save file is. Standard library only.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/data/atomic_file.h"
#include "game/replay/race_replay.h"
#include "game/replay/replay_codec.h"

namespace game {

inline constexpr int kKeptRecentRaces = 5;

// Reads and decodes a replay file; a file that cannot be read is refused as damaged.
std::variant<RaceReplay, ReplayRefusal> readReplayFile(const std::string& path);

// Whether `run` beats `best` as the level's best: a won race, quicker than the best one.
bool beatsBest(const RaceReplay& run, const RaceReplay* best);

class ReplayFolder {
public:
    explicit ReplayFolder(std::string dataDirectory);

    const std::string& path() const { return folder_; }
    std::string bestPath(int level) const;
    // The level's best run, when its file is there and reads.
    std::optional<RaceReplay> best(int level) const;

    struct Kept {
        std::string path;
        std::optional<FileError> error;
    };
    // The race as the newest recent one; older ones beyond the handful are removed.
    Kept keepRecent(const std::vector<std::uint8_t>& bytes);
    // The race as the level's best run, replacing the one there.
    Kept keepBest(int level, const std::vector<std::uint8_t>& bytes);
    // The recent races' files, oldest first.
    std::vector<std::string> recent() const;

private:
    std::optional<FileError> makeFolder() const;
    std::string folder_;
};

}  // namespace game
