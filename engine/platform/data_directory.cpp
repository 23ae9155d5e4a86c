/*
 * Picks the folder for the game's persistent files and creates it on request. `dataDirectoryPath`
 * takes the first source that gives a path, and `dataDirectory` adds creation and an error line on
 * top. Nothing is cached: each call reads the override, under its mutex, and if need be the
 * environment again.
 */
#include "engine/platform/data_directory.h"

#include "engine/platform/error_sink.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr const char* kApplicationFolder = "brannock";

std::mutex overrideMutex;
std::string overridePath;

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::optional<std::string> homeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fixed size instead.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves `found` null,
    // so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    if (!isAbsolute(found->pw_dir)) return std::nullopt;
    // `pw_dir` points into `buffer`, so the text is copied out before the buffer goes.
    return std::string(found->pw_dir);
}

}  // namespace

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// `base` + `rest` without a doubled slash when `base` is the root.
static std::string underBase(const char* base, const std::string& rest) {
    std::string trimmed = withoutTrailingSlash(base);
    // With base "/" the result is "/.local/share/brannock"; with "/home/a/" it is
    // "/home/a/.local/share/brannock".
    if (trimmed == "/") trimmed.clear();
    return trimmed + rest;
}

std::optional<std::string> resolveDataDirectory(const char* xdgDataHome, const char* home) {
    if (isAbsolute(xdgDataHome)) return underBase(xdgDataHome, std::string("/") + kApplicationFolder);
    if (isAbsolute(home)) return underBase(home, std::string("/.local/share/") + kApplicationFolder);
    return std::nullopt;
}

void overrideDataDirectory(const std::string& path) {
    std::lock_guard lock(overrideMutex);
    overridePath = path.empty() ? std::string() : withoutTrailingSlash(path);
}

bool createDirectories(const std::string& path, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(path, code);
    // The return value of create_directories is no use here, since it is also false when the
    // directory already exists; only the code tells a failure.
    if (code) {
        error = code.message();
        return false;
    }
    if (!std::filesystem::is_directory(path, code)) {
        error = "not a directory";
        return false;
    }
    return true;
}

std::string dataDirectory() {
    std::string path = dataDirectoryPath();
    std::string error;
    if (!createDirectories(path, error)) {
        writeErrorLine("Cannot create the data directory " + path + ": " + error);
    }
    return path;
}

std::string dataDirectoryPath() {
    std::string path;
    {
        std::lock_guard lock(overrideMutex);
        // Copied under the lock, which is released before the slower environment and password
        // lookups.
        path = overridePath;
    }
    if (path.empty()) {
        auto resolved = resolveDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (!resolved) {
            // The null first argument leaves only the home rule, and the home found is already
            // known to be absolute.
            if (auto home = homeFromPasswordDatabase()) resolved = resolveDataDirectory(nullptr, home->c_str());
        }
        path = resolved.value_or("./brannock-data");
    }
    return path;
}

}  // namespace engine
