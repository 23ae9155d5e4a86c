// Where the browser build keeps its data directory: a folder that persistent_storage.pre.js
// mounts on the page's IndexedDB before the game starts.
#pragma once

namespace engine {

inline constexpr const char* kPersistentDataDirectory = "/data/brannock";

}  // namespace engine
