#include "game/data/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "game/data/record/player_data_codec.h"

namespace game {

namespace {
// A save record is a few kilobytes; anything this large is not one, and is not read into memory.
constexpr off_t largestSaveFile = 16 * 1024 * 1024;

SaveFileLoad unreadable(std::string reason) {
  SaveFileLoad load;
  load.status = SaveFileLoad::Status::Unreadable;
  load.error = std::move(reason);
  return load;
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

std::string unreadableCopyPath(const std::string& savePath) { return savePath + ".unreadable"; }

SaveFileLoad loadSaveFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return SaveFileLoad{};
    return unreadable(systemReason("opening", path));
  }
  std::vector<std::uint8_t> bytes;
  struct stat status {};
  std::string failure;
  if (::fstat(fd, &status) != 0) {
    failure = systemReason("inspecting", path);
  } else if (!S_ISREG(status.st_mode)) {
    failure = "\"" + path + "\" is not a regular file";
  } else if (status.st_size > largestSaveFile) {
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
  if (!failure.empty()) return unreadable(failure);

  auto record = readPlayerData(bytes);
  if (!record) return unreadable("\"" + path + "\" is not a readable save file: " + record.error().describe());
  SaveFileLoad load;
  load.status = SaveFileLoad::Status::Loaded;
  load.record = std::move(record).value();
  return load;
}

std::optional<FileError> keepUnreadableAside(const std::string& path) {
  const std::string aside = unreadableCopyPath(path);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    return FileError{systemReason("moving the unreadable save file aside to \"" + aside + "\" from", path)};
  }
  return std::nullopt;
}

std::optional<FileError> saveSaveFile(const std::string& path, const PlayerDataSerializeable& record,
                                      const SaveFormatOptions& options) {
  return writeFileAtomically(path, writePlayerData(record, options));
}

}  // namespace game
