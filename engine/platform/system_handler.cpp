/*
 * Starts the launcher as a child process with the address as its last argument. openAddress
 * screens the address, builds the argument array and spawns, then a detached thread waits for the
 * child. True means only that the launcher started, not that the address opened.
 */
#include "engine/platform/system_handler.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {

namespace {

// Waits for the child in the background so it never lingers as a zombie.
void reapInBackground(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
}

}  // namespace

bool SystemHandler::openAddress(const std::string& address) const {
    if (refused(address)) return false;
    if (launcher_.empty() || launcher_.front().empty()) {
        reportError(errorSink_, "Cannot open address: no launcher is set");
        return false;
    }
    std::vector<char*> arguments;
    // These pointers borrow the strings' own storage, so launcher_ and address must stay unchanged
    // until the spawn returns.
    for (const std::string& part : launcher_) arguments.push_back(const_cast<char*>(part.c_str()));
    arguments.push_back(const_cast<char*>(address.c_str()));
    arguments.push_back(nullptr);

    pid_t child = 0;
    int result = posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
    // The error number is the return value, not errno.
    if (result != 0) {
        reportError(errorSink_,
                    "Cannot open address: cannot start " + launcher_.front() + ": " + std::strerror(result));
        return false;
    }
    reapInBackground(child);
    return true;
}

}  // namespace engine
