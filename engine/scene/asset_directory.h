// Where designer data lives: the assets/ folder of the checkout unless BRANNOCK_ASSETS or the
// app says otherwise. Asset paths in scene files are relative to it.
#pragma once

#include <string>

namespace engine {

const std::string& assetDirectory();
void setAssetDirectory(std::string path);
// Absolute path of an asset given relative to the asset directory (absolute paths pass through).
std::string assetPath(const std::string& relative);
// Reads a whole file; throws DataError naming the file when it cannot.
std::string readAssetText(const std::string& relative);

}  // namespace engine
