/*
 * Writes the new bytes to a sibling file, syncs and closes it, renames it over the target and then
 * syncs the directory. The order matters: renaming before the sync could leave the target's name
 * on content that is not yet on disk. Once the temporary file is open, a failure up to and
 * including the rename removes it, and errno is turned into text before that cleanup can change
 * it.
 */
#include "game/data/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace game {

namespace {
FileError systemError(const std::string& step, const std::string& path) {
    return FileError{step + " \"" + path + "\" failed: " + std::strerror(errno)};
}

// "save.dat" gives ".", "/save.dat" gives "/", and "/data/save.dat" gives "/data".
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable: a directory entry change is only on disk once the directory is synced.
std::optional<FileError> syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return systemError("opening the directory", directory);
    const bool synced = ::fsync(fd) == 0;
    // close may change errno, and systemError still has to read the one from fsync.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    if (!synced) return systemError("syncing the directory", directory);
    return std::nullopt;
}
}  // namespace

std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

std::optional<FileError> writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temporary = temporaryPathFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("creating", temporary);

    auto abandon = [&](const std::string& step) {
        const FileError error = systemError(step, temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            return abandon("writing");
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(fd) != 0) return abandon("syncing");
    // Not handled through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const FileError error = systemError("closing", temporary);
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const FileError error = systemError("renaming the new content over", path);
        ::unlink(temporary.c_str());
        return error;
    }
    // An error from here means the new content is in place, but the rename may not survive a
    // crash.
    return syncDirectory(directoryOf(path));
}

}  // namespace game
