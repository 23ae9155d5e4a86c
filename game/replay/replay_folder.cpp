/*
 * Keeps encoded replays in the data directory's replays folder: numbered recent races, and one
 * best run per level. The number in a recent race's file name is what tells its age, so listing,
 * numbering and dropping old files all rest on recentNumber. The folder is made when something is
 * kept, not on construction; until then recent() is simply empty.
 */
#include "game/replay/replay_folder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace game {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kRecentPrefix = "race-";
constexpr std::string_view kExtension = ".brr";

// The number of a recent race's file name, or -1 for any other file.
long recentNumber(const std::string& name) {
    // The prefix ends in "-" and the extension begins with ".", so the two cannot overlap in a
    // short name and the length below cannot wrap. "race-000012.brr" gives 12.
    if (!name.starts_with(kRecentPrefix) || !name.ends_with(kExtension)) return -1;
    std::string digits = name.substr(kRecentPrefix.size(), name.size() - kRecentPrefix.size() - kExtension.size());
    // Nine digits at most, so that stol cannot overflow even a 32-bit long.
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return -1;
    return std::stol(digits);
}
}  // namespace

std::variant<RaceReplay, ReplayRefusal> readReplayFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReplayRefusal{ReplayRefusal::Reason::Damaged, "the replay " + path + " cannot be read"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return ReplayRefusal{ReplayRefusal::Reason::Damaged, "the replay " + path + " cannot be read"};
    return decodeReplay(bytes);
}

// Only a decided win counts, and a tie leaves the old best in place: 61.5 seconds does not beat
// 61.5.
bool beatsBest(const RaceReplay& run, const RaceReplay* best) {
    if (!run.finished || !run.won || run.frameLimit) return false;
    return !best || run.raceSeconds < best->raceSeconds;
}

ReplayFolder::ReplayFolder(std::string dataDirectory) : folder_(std::move(dataDirectory) + "/replays") {}

std::string ReplayFolder::bestPath(int level) const {
    char name[32];
    std::snprintf(name, sizeof name, "/best-level-%02d.brr", level);
    return folder_ + name;
}

std::optional<RaceReplay> ReplayFolder::best(int level) const {
    auto read = readReplayFile(bestPath(level));
    // A missing, damaged or newer-format file all give nullopt; readReplayFile tells the reason.
    if (auto* replay = std::get_if<RaceReplay>(&read)) return std::move(*replay);
    return std::nullopt;
}

std::optional<FileError> ReplayFolder::makeFolder() const {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) return FileError{"cannot make " + folder_ + ": " + error.message()};
    return std::nullopt;
}

std::vector<std::string> ReplayFolder::recent() const {
    std::vector<std::pair<long, std::string>> found;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        long number = recentNumber(it->path().filename().string());
        if (number >= 0) found.emplace_back(number, it->path().string());
    }
    // Sorted by number, oldest first. As text, "race-1000000" would come before "race-999999".
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [number, path] : found) paths.push_back(path);
    return paths;
}

ReplayFolder::Kept ReplayFolder::keepRecent(const std::vector<std::uint8_t>& bytes) {
    if (auto error = makeFolder()) return {{}, error};
    std::vector<std::string> older = recent();
    // One past the highest number, not the count of files: with 3 and 7 present the next is 8, so
    // the new race sorts last.
    long next = older.empty() ? 1 : recentNumber(fs::path(older.back()).filename().string()) + 1;
    char name[40];
    std::snprintf(name, sizeof name, "/race-%06ld.brr", next);
    Kept kept{folder_ + name, writeFileAtomically(folder_ + name, bytes)};
    if (kept.error) return kept;
    // Only once the new one is safely there do the oldest go.
    older.push_back(kept.path);
    std::error_code ignored;
    // Written as a sum because size() minus the limit would wrap while there are fewer files than
    // that. Were the limit 3, five files would lose the first two.
    for (size_t i = 0; i + kKeptRecentRaces < older.size(); ++i) fs::remove(older[i], ignored);
    return kept;
}

// Does not compare with the run already kept; beatsBest is the test for that.
ReplayFolder::Kept ReplayFolder::keepBest(int level, const std::vector<std::uint8_t>& bytes) {
    if (auto error = makeFolder()) return {{}, error};
    std::string path = bestPath(level);
    return {path, writeFileAtomically(path, bytes)};
}

}  // namespace game
