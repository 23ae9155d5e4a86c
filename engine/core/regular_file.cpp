/*
 * Opens a path, checks the file type on the open descriptor so that the file examined is the one
 * read, then loads its bytes. Failures come back as text in error.
 */
#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

RegularFileRead readRegularFile(const std::string& path) {
    RegularFileRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        read.error = "cannot open the file";
        return read;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        read.error = std::string("cannot inspect the file: ") + std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        read.error = "is a folder, not a file";
    } else if (!S_ISREG(status.st_mode)) {
        read.error = "is not a regular file (a pipe, a device or a socket)";
    } else {
        // This size is the upper bound: bytes appended later are not read, and a size of zero
        // skips the loop and gives an empty, successful result.
        read.bytes.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        while (done < read.bytes.size()) {
            const ssize_t count = ::read(fd, read.bytes.data() + done, read.bytes.size() - done);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) {
                read.error = std::string("cannot read the file: ") + std::strerror(errno);
                break;
            }
            if (count == 0) break;  // the file shrank while being read
            done += static_cast<size_t>(count);
        }
        // Drops the unfilled tail: if 100 bytes were expected and 60 arrived, 60 remain, even
        // after a read error.
        read.bytes.resize(done);
    }
    ::close(fd);
    return read;
}

}  // namespace engine
