/*
 * Passes each log line to one replaceable sink shared by the whole process. Writing and swapping
 * take the same mutex, so a sink runs with the lock held and must not log or call setSink itself.
 * LogCapture puts itself in as the sink on construction and restores the earlier one on
 * destruction, so nested captures have to end in reverse order.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex sinkMutex;  // the sink may be swapped by a test while a worker thread logs

Log::Sink& currentSink() {
    static Log::Sink sink = [](LogLevel, std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    };
    return sink;
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    std::lock_guard lock(sinkMutex);
    if (currentSink()) currentSink()(level, line);
}

void Log::write(std::string_view line) { write(LogLevel::Debug, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex);
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

Log::Sink Log::setSink(LineSink sink) {
    // Wrapping an empty LineSink would give a non-empty Sink that throws when called; an empty
    // Sink makes write() drop the line instead.
    if (!sink) return setSink(Sink());
    return setSink(Sink([sink = std::move(sink)](LogLevel, std::string_view line) { sink(line); }));
}

LogCapture::LogCapture() {
    previous_ = Log::setSink(Log::Sink([this](LogLevel level, std::string_view line) {
        // Both vectors must grow together, since linesAt() pairs them by index.
        lines_.emplace_back(line);
        levels_.push_back(level);
    }));
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

std::vector<std::string> LogCapture::linesAt(LogLevel level) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (levels_[i] == level) out.push_back(lines_[i]);
    return out;
}

bool LogCapture::contains(std::string_view line) const { return count(line) > 0; }

size_t LogCapture::count(std::string_view line) const {
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
