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
// Where keepUnreadableAside puts an unreadable save file: "<path>.unreadable".
std::string unreadableCopyPath(const std::string& savePath);

struct SaveFileLoad {
  enum class Status { Loaded, Missing, Unreadable };
  Status status = Status::Missing;
  PlayerDataSerializeable record;  // the file's record when Loaded
  std::string error;               // when Unreadable: why, with the byte offset where the stream has one
};

// Reads and decodes the save file; never writes anything.
SaveFileLoad loadSaveFile(const std::string& path);

// Moves an unreadable save file to unreadableCopyPath(path), replacing any older copy, so that the
// fresh record saved next does not destroy the only copy of the player's progress.
std::optional<FileError> keepUnreadableAside(const std::string& path);

// Writes the record to path atomically (see writeFileAtomically).
std::optional<FileError> saveSaveFile(const std::string& path, const PlayerDataSerializeable& record,
                                      const SaveFormatOptions& options = {});

}  // namespace game
