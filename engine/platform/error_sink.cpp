/*
 * Writes diagnostic lines to standard error, adding the newline and flushing at once, unless the
 * caller's sink takes them instead.
 */
#include "engine/platform/error_sink.h"

#include <cstdio>

namespace engine {

void writeErrorLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void reportError(const ErrorSink& sink, const std::string& line) {
    if (sink) {
        sink(line);
    } else {
        writeErrorLine(line);
    }
}

}  // namespace engine
