#pragma once
// The file side of the save store: where the save file lives, loading it, keeping an unreadable
// one aside, and saving atomically. No engine dependency; the store component calls these.

#include <optional>
#include <string>
#include <string_view>

#include "game/data/atomic_file.h"
#include "game/data/record/player_data.h"
#include "game/data/record/save_format_options.h"

namespace game {

inline constexpr std::string_view saveFileName = "/GameStateqmr.Gd";
inline constexpr std::string_view profilePicFileName = "profile_pic.png";

// Both names are appended unchanged to the data directory's path: the save file's name brings its
// own "/", the profile picture's does not.
std::string saveFilePath(std::string_view dataDirectory, std::string_view fileName = saveFileName);
std::string profilePicturePath(std::string_view dataDirectory, std::string_view fileName = profilePicFileName);
// How many unreadable save files are kept beside the save file at most.
inline constexpr int keptUnreadableCopies = 5;
// The n-th place (1 to keptUnreadableCopies) for an unreadable save file: "<path>.unreadable",
// then "<path>.unreadable.2" and on.
std::string unreadableCopyPath(const std::string& savePath, int n = 1);

struct SaveFileLoad {
    // Unreadable: the bytes were read and do not decode. Inaccessible: the bytes could not be read
    // at all (no permission, an I/O error, not a regular file); the file may be a good save.
    enum class Status { Loaded, Missing, Unreadable, Inaccessible };
    Status status = Status::Missing;
    PlayerDataSerializeable record;  // the file's record when Loaded
    std::string error;               // otherwise why, with the byte offset where the stream has one
};

// Reads and decodes the save file; never writes anything.
SaveFileLoad loadSaveFile(const std::string& path);

struct KeptAside {
    std::string copy;                // where the file now is
    std::optional<FileError> error;  // why it could not be moved; it is then where it was
};

// Moves an unreadable save file to the first free place of unreadableCopyPath, never over
// anything, so that the fresh record saved next destroys no earlier copy of the player's
// progress. Refused when every place is taken.
KeptAside keepUnreadableAside(const std::string& path);

// Writes the record to path atomically (see writeFileAtomically).
std::optional<FileError> saveSaveFile(const std::string& path, const PlayerDataSerializeable& record,
                                      const SaveFormatOptions& options = {});

}  // namespace game
