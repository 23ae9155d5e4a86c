#include "game/data/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/data/record/player_data_codec.h"

namespace game {

namespace {
// A save record is a few kilobytes; anything this large is not one, and is not read into memory.
constexpr off_t largestSaveFile = 16 * 1024 * 1024;

SaveFileLoad failed(SaveFileLoad::Status status, std::string reason) {
    SaveFileLoad load;
    load.status = status;
    load.error = std::move(reason);
    return load;
}

// Renames from to to unless something exists at to (EEXIST then).
bool renameWithoutReplacing(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the exclusive rename: a new link fails on an existing name too.
    if (::link(from, to) != 0) return false;
    return ::unlink(from) == 0;
#else
    // No exclusive rename and no hard links (the browser's file system, where the page's one
    // thread is all that runs): nothing can come between the look and the rename.
    struct stat existing;
    if (::lstat(to, &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from, to) == 0;
#endif
}

std::string systemReason(const std::string& step, const std::string& path) {
    return step + " \"" + path + "\" failed: " + std::strerror(errno);
}
}  // namespace

std::string saveFilePath(std::string_view dataDirectory, std::string_view fileName) {
    return std::string(dataDirectory) + std::string(fileName);
}

std::string profilePicturePath(std::string_view dataDirectory, std::string_view fileName) {
    return std::string(dataDirectory) + std::string(fileName);
}

std::string unreadableCopyPath(const std::string& savePath, int n) {
    return savePath + ".unreadable" + (n > 1 ? "." + std::to_string(n) : std::string());
}

SaveFileLoad loadSaveFile(const std::string& path) {
    // Non-blocking, so that a pipe where the file should be cannot stall the game at start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return SaveFileLoad{};
        return failed(SaveFileLoad::Status::Inaccessible, systemReason("opening", path));
    }
    std::vector<std::uint8_t> bytes;
    struct stat status {};
    std::string failure;
    SaveFileLoad::Status kind = SaveFileLoad::Status::Inaccessible;
    if (::fstat(fd, &status) != 0) {
        failure = systemReason("inspecting", path);
    } else if (!S_ISREG(status.st_mode)) {
        failure = "\"" + path + "\" is not a regular file";
    } else if (status.st_size > largestSaveFile) {
        kind = SaveFileLoad::Status::Unreadable;
        failure = "\"" + path + "\" holds " + std::to_string(status.st_size) + " bytes, more than a save file can";
    } else {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) {
                failure = systemReason("reading", path);
                break;
            }
            if (count == 0) break;  // the file shrank while being read; decode what there is
            done += static_cast<std::size_t>(count);
        }
        bytes.resize(done);
    }
    ::close(fd);
    if (!failure.empty()) return failed(kind, failure);

    auto record = readPlayerData(bytes);
    if (!record) {
        return failed(SaveFileLoad::Status::Unreadable,
                      "\"" + path + "\" is not a readable save file: " + record.error().describe());
    }
    SaveFileLoad load;
    load.status = SaveFileLoad::Status::Loaded;
    load.record = std::move(record).value();
    return load;
}

KeptAside keepUnreadableAside(const std::string& path) {
    for (int n = 1; n <= keptUnreadableCopies; ++n) {
        const std::string aside = unreadableCopyPath(path, n);
        if (renameWithoutReplacing(path.c_str(), aside.c_str())) return {aside, std::nullopt};
        if (errno != EEXIST) {
            return {"",
                    FileError{systemReason("moving the unreadable save file aside to \"" + aside + "\" from", path)}};
        }
    }
    return {"", FileError{"every place for an unreadable save file beside \"" + path + "\" is taken (\"" +
                          unreadableCopyPath(path, 1) + "\" to \"" + unreadableCopyPath(path, keptUnreadableCopies) +
                          "\")"}};
}

std::optional<FileError> saveSaveFile(const std::string& path, const PlayerDataSerializeable& record,
                                      const SaveFormatOptions& options) {
    return writeFileAtomically(path, writePlayerData(record, options));
}

}  // namespace game
