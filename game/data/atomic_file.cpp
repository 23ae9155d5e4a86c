#include "game/data/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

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
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    if (!synced) return systemError("syncing the directory", directory);
    return std::nullopt;
}

std::atomic<unsigned> writesStarted{0};

// "<path>.tmp.<process>.<n>": this process's next name. (Older builds used "<path>.tmp".)
std::string temporaryPathFor(const std::string& path, unsigned n) {
    return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(n);
}

// The process that wrote a temporary file, from its name; nullopt for the older fixed name.
std::optional<pid_t> writerOf(const std::string& path, const std::string& candidate) {
    if (candidate.size() <= path.size() + 5) return std::nullopt;
    const std::string rest = candidate.substr(path.size() + 5);  // after "<path>.tmp."
    pid_t pid = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || end == rest.data()) return std::nullopt;
    return pid;
}

// Removes what killed writes left: a temporary file of a process that no longer runs (or of
// this one, which has not written the path yet), or of the older fixed name.
void removeStaleTemporaries(const std::string& path) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directoryOf(path), error)) {
        const std::string candidate = entry.path().string();
        if (!isTemporaryFileOf(path, candidate)) continue;
        const std::optional<pid_t> writer = writerOf(path, candidate);
        const bool stale = !writer || *writer == ::getpid() || (::kill(*writer, 0) != 0 && errno == ESRCH);
        if (stale) ::unlink(candidate.c_str());
    }
}

std::mutex cleanedMutex;
std::set<std::string> cleaned;  // the paths whose stale temporary files this process removed
}  // namespace

bool isTemporaryFileOf(const std::string& path, const std::string& candidate) {
    return candidate.size() > path.size() && candidate.compare(0, path.size(), path) == 0 &&
           (candidate.compare(path.size(), std::string::npos, ".tmp") == 0 ||
            candidate.compare(path.size(), 5, ".tmp.") == 0);
}

std::optional<FileError> writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard lock(cleanedMutex);
        if (cleaned.insert(path).second) removeStaleTemporaries(path);
    }
    // Created new: a name already taken (a stale file, should a process id come round again) is
    // passed over, never written into.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryPathFor(path, writesStarted++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return systemError("creating", temporary);

    auto abandon = [&](const std::string& step) {
        const FileError error = systemError(step, temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            return abandon("writing");
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(fd) != 0) return abandon("syncing");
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
    return syncDirectory(directoryOf(path));
}

}  // namespace game
