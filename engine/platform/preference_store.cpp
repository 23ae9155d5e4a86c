/*
 * Keeps named 32-bit integers in memory and saves them as one JSON object in a file. load replaces
 * the values in memory with the file's, the getters and setters touch memory only, and nothing
 * reaches the disk until write is called. mutex_ guards the values and stays held during file
 * work, so other calls wait for it. A damaged file is moved aside and the store starts empty; a
 * save goes through a temporary file, so readers find either the old contents or the new.
 */
#include "engine/platform/preference_store.h"

#include "engine/platform/data_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <utility>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

constexpr const char* kPreferencesMember = "preferences";

// Reads errno, so it has to run before any call that could change it.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes all of `text` to `fd`, retrying short writes.
bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal that arrives before any byte is written is no failure; the same rest is
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// A bare file name has no parent, so "a.json" gives ".", a folder that can be created and opened
// like any other.
std::string parentFolder(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// Parses the file's text; on a damaged file returns false with the reason.
bool parsePreferences(const std::string& text, std::map<std::string, std::int32_t>& values, std::string& reason) {
    // The last argument turns exceptions off; bad input gives a discarded value instead. On
    // failure further down, `values` may already hold some entries, so callers should pass a map
    // they can throw away.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!document.is_object() || !document.contains(kPreferencesMember) || !document[kPreferencesMember].is_object()) {
        reason = "no \"preferences\" object";
        return false;
    }
    for (const auto& [key, value] : document[kPreferencesMember].items()) {
        bool isInteger = value.is_number_integer();
        // Unsigned numbers need their own test: 18446744073709551615 read as a signed 64-bit value
        // would become -1 and pass the range check. Here 2147483647 is accepted and 2147483648 is
        // not.
        if (isInteger && value.is_number_unsigned()) {
            isInteger = value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
        } else if (isInteger) {
            auto number = value.get<std::int64_t>();
            isInteger = number >= std::numeric_limits<std::int32_t>::min() &&
                        number <= std::numeric_limits<std::int32_t>::max();
        }
        // One bad value, a fraction or a string included, rejects the whole file rather than only
        // its own key.
        if (!isInteger) {
            reason = "value of \"" + key + "\" is not a 32-bit integer";
            return false;
        }
        values[key] = value.get<std::int32_t>();
    }
    return true;
}

// The JSON library throws when it has to write a string that is not UTF-8, so a trial dump does
// the checking.
bool isValidUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

// Reads nothing yet; the store is empty until load is called.
PreferenceStore::PreferenceStore(std::string filePath, ErrorSink errorSink)
    : filePath_(std::move(filePath)), errorSink_(std::move(errorSink)) {}

std::string PreferenceStore::defaultFilePath() { return dataDirectory() + "/" + kFileName; }

namespace {
// Created on first use, so it does not depend on the order in which other static objects are set
// up.
std::unique_ptr<PreferenceStore>& sharedStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

PreferenceStore& PreferenceStore::shared() {
    // The first use without an earlier useSharedFile falls back to the default path and a default
    // error sink.
    if (!sharedStore()) useSharedFile({});
    return *sharedStore();
}

void PreferenceStore::useSharedFile(const std::string& path, ErrorSink errorSink) {
    // Replaces the store and destroys the previous one, so references taken from shared() before
    // this call are no longer valid.
    sharedStore() = std::make_unique<PreferenceStore>(path.empty() ? defaultFilePath() : path, std::move(errorSink));
    sharedStore()->load();
}

// Values not yet written are lost, even when no file is found. The result is false only for a
// damaged file.
bool PreferenceStore::load() {
    std::lock_guard lock(mutex_);
    values_.clear();
    std::ifstream file(filePath_, std::ios::binary);
    if (!file) return true;  // no file yet: a fresh installation
    std::ostringstream text;
    text << file.rdbuf();
    file.close();

    // Parsed into a separate map so that a file found damaged halfway leaves no partial values in
    // the store.
    std::map<std::string, std::int32_t> loaded;
    std::string reason;
    if (parsePreferences(text.str(), loaded, reason)) {
        values_ = std::move(loaded);
        return true;
    }
    std::string keptAs = filePath_ + ".damaged";
    std::string line =
        "Preferences file " + filePath_ + " is damaged (" + reason + "); starting with empty preferences";
    // Moving the file away keeps the next write from replacing it. An older ".damaged" file is
    // overwritten, and if the move fails the message just leaves out where it was kept.
    if (std::rename(filePath_.c_str(), keptAs.c_str()) == 0) {
        line += ", the damaged file is kept as " + keptAs;
    }
    reportError(errorSink_, line);
    return false;
}

std::int32_t PreferenceStore::getInt(const std::string& key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool PreferenceStore::setInt(const std::string& key, std::int32_t value) {
    // Refused here because a single bad key would make the later dump throw and so block saving
    // all the other values.
    if (!isValidUtf8(key)) {
        reportError(errorSink_, "Preference key is not valid UTF-8; the value is not stored");
        return false;
    }
    std::lock_guard lock(mutex_);
    values_[key] = value;
    return true;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void PreferenceStore::deleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
}

void PreferenceStore::deleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

bool PreferenceStore::write() {
    std::lock_guard lock(mutex_);
    nlohmann::json document;
    // Set even when there are no values: without it the member would be missing, and load would
    // take the file for damaged.
    document[kPreferencesMember] = nlohmann::json::object();
    for (const auto& [key, value] : values_) document[kPreferencesMember][key] = value;
    std::string text;
    try {
        text = document.dump(2) + "\n";  // keys were checked for UTF-8 when set
    } catch (const nlohmann::json::exception& error) {
        reportError(errorSink_, "Cannot write preferences to " + filePath_ + ": " + error.what());
        return false;
    }
    return writeLocked(text);
}

// Expects the caller to hold mutex_. The order is what protects the old file: write the temporary
// file, flush it, close it, and only then rename it over the real one.
bool PreferenceStore::writeLocked(const std::string& text) {
    std::string folder = parentFolder(filePath_);
    std::string folderError;
    if (!createDirectories(folder, folderError)) {
        reportError(errorSink_, "Cannot write preferences to " + filePath_ + ": " + folderError);
        return false;
    }
    // Lies in the same folder because a rename replaces the target in one step only within one
    // file system. The process id keeps two processes from writing the same temporary file.
    std::string temporaryPath = filePath_ + ".tmp-" + std::to_string(getpid());
    auto fail = [&](const std::string& what) {
        // The message is built before unlink, which could overwrite errno.
        reportError(errorSink_, "Cannot write preferences to " + filePath_ + ": " + systemError(what));
        ::unlink(temporaryPath.c_str());
        return false;
    };

    // Readable and writable by the owner only; a leftover with the same name is emptied.
    int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open " + temporaryPath);
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        // close may change errno, and the message should give the reason for the failed write or
        // flush.
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("write " + temporaryPath);
    }
    // Some file systems report a write error only on close, so the rename waits for its result.
    if (::close(fd) != 0) return fail("close " + temporaryPath);
    if (std::rename(temporaryPath.c_str(), filePath_.c_str()) != 0) return fail("rename");

    // The rename is durable only once the folder's entry is on disk.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new file is in place, so failing to open or flush the folder does not turn the
    // save into a failure.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

}  // namespace engine
