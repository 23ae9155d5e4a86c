// Integer preferences by text key, kept in memory and written to one file only when asked.
// The file is JSON ({"preferences": {key: int}}) so any key text survives the round trip.
#pragma once

#include "engine/platform/error_sink.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class PreferenceStore {
public:
    // The store's file inside the data directory.
    static constexpr const char* kFileName = "preferences.json";

    // Does not touch the disk; call load() to read the file.
    explicit PreferenceStore(std::string filePath, ErrorSink errorSink = {});

    // dataDirectory()/preferences.json: where the game's store lives.
    static std::string defaultFilePath();
    // The game's one store (every part that keeps a preference shares it, so no write drops
    // another part's keys): on defaultFilePath(), loaded on first use, unless useSharedFile
    // named another file first (a test's folder; empty: the default again).
    static PreferenceStore& shared();
    static void useSharedFile(const std::string& path, ErrorSink errorSink = {});

    // Replaces the values in memory with the file's. A missing file gives empty preferences.
    // A damaged file gives an error line and empty preferences, and is moved aside to
    // "<file>.damaged" so the next write() does not destroy it. False only when damaged.
    bool load();

    std::int32_t getInt(const std::string& key, std::int32_t defaultValue) const;
    // Keys must be valid UTF-8 (the file is JSON); another key is refused with an error line
    // and false, so memory never holds a value the file could not keep.
    bool setInt(const std::string& key, std::int32_t value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every value atomically: a temporary file in the same folder, flushed to disk,
    // renamed over the old file, then the folder flushed. On failure the old file and the
    // values in memory are untouched, an error line is reported, and false is returned.
    bool write();

    const std::string& filePath() const { return filePath_; }

private:
    bool writeLocked(const std::string& text);

    std::string filePath_;
    ErrorSink errorSink_;
    mutable std::mutex mutex_;
    std::map<std::string, std::int32_t> values_;
};

}  // namespace engine
