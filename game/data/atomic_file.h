#pragma once
// Replaces a file's content so that a crash at any moment leaves either the old content or the
// new, never a torn mix: the bytes go to a temporary file beside the target, are flushed to disk,
// and the temporary file is renamed over the target.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace game {

struct FileError {
    std::string message;  // names the path and the failing step, with the system's reason
};

// Empty optional on success.
std::optional<FileError> writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The temporary file writeFileAtomically uses for path; a crash mid-write can leave it behind,
// and the next write replaces it.
std::string temporaryPathFor(const std::string& path);

}  // namespace game
