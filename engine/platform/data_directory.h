// The persistent data directory: where the save file, the preferences and the analytics log
// live between runs. $XDG_DATA_HOME/brannock, else $HOME/.local/share/brannock; the app may
// override it (--data-dir). Paths never end in a slash, so callers append "/file".
#pragma once

#include <optional>
#include <string>

namespace engine {

// The default directory for the given environment values (nullptr = variable unset).
// A relative or empty XDG_DATA_HOME is ignored, as the XDG rules ask. nullopt when neither
// variable gives an absolute base.
std::optional<std::string> resolveDataDirectory(const char* xdgDataHome, const char* home);

// Removes trailing slashes, keeping a lone "/".
std::string withoutTrailingSlash(std::string path);

// Replaces the resolved directory for the rest of the run; an empty path clears the override.
void overrideDataDirectory(const std::string& path);

// The data directory (override, else environment, else the user's home from the password
// database, else "./brannock-data"), created on demand. A directory that cannot be created is
// reported on standard error and the path is still returned, so a later write reports the
// precise failure.
std::string dataDirectory();
// The same path, neither created nor reported: for a host that refuses to start without it.
std::string dataDirectoryPath();

// Creates the directory and its parents; false with a reason in `error` on failure.
bool createDirectories(const std::string& path, std::string& error);

}  // namespace engine
