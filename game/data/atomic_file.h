#pragma once
// Replaces a file's content so that a crash at any moment leaves either the old content or the
// new, never a torn mix: the bytes go to a temporary file beside the target, are flushed to disk,
// and the temporary file is renamed over the target. Each write makes a temporary file of its
// own ("<file>.tmp.<process>.<n>", created new), so two copies of the game on one data directory
// never write into, or move into place, each other's half-written file, and a stale one left by
// a killed write is never reused.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace game {

struct FileError {
    std::string message;  // names the path and the failing step, with the system's reason
};

// Empty optional on success. The first write to a path in a process also removes the temporary
// files that killed writes left beside it (those of processes no longer running).
std::optional<FileError> writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Whether `candidate` (a path beside `path`) is a temporary file of a write to `path`.
bool isTemporaryFileOf(const std::string& path, const std::string& candidate);

}  // namespace game
