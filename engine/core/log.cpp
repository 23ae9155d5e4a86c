/*
 * Passes each log line to a single replaceable sink under one mutex. setSink hands back the old
 * sink, which LogCapture keeps and restores on destruction, so nested captures must end in reverse
 * order. An empty sink drops lines.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex sinkMutex;  // the sink may be swapped by a test while a worker thread logs

Log::Sink& currentSink() {
    static Log::Sink sink = [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    };
    return sink;
}
}  // namespace

void Log::write(std::string_view line) {
    // Held while the sink runs, so a sink must not log or swap sinks itself: std::mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex);
    if (currentSink()) currentSink()(line);
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex);
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = Log::setSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view line) const { return count(line) > 0; }

size_t LogCapture::count(std::string_view line) const {
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
