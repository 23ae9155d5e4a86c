// The one debug-log sink. Lines are written exactly as the caller gives them, each at a level:
// write() is a diagnostic line (debug), warning() and error() say that something went wrong
// that a player or tester should hear of. The host decides where each level goes; tests capture
// the sink and compare whole lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view line)>;
    // A sink that takes every level alike.
    using LineSink = std::function<void(std::string_view line)>;

    static void write(std::string_view line);  // debug
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);
    // Replaces the sink (the default prints to standard error); returns the previous one.
    static Sink setSink(Sink sink);
    static Sink setSink(LineSink sink);
};

// Collects every line written while it lives, of every level (and still forwards nothing). For
// tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines written at `level`, in order.
    std::vector<std::string> linesAt(LogLevel level) const;
    bool contains(std::string_view line) const;
    size_t count(std::string_view line) const;
    void clear() {
        lines_.clear();
        levels_.clear();
    }

private:
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
    Log::Sink previous_;
};

}  // namespace engine
