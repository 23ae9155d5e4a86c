// Reads a designer file whole, as the save file is read: a regular file only, opened without
// blocking, so that a pipe in its place cannot stall the start and a folder cannot pass for a
// file of absurd size. What is wrong is said in a few words ("is a folder, not a file").
#pragma once

#include <string>

namespace engine {

struct RegularFileRead {
    std::string bytes;
    std::string error;  // empty when read
    bool ok() const { return error.empty(); }
};

RegularFileRead readRegularFile(const std::string& path);

}  // namespace engine
