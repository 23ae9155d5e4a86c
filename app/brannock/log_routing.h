// Where the game's log lines go in a run: every line, word for word, to the log file in the data
// directory (written afresh each run); on the console only the warnings and errors, or every
// line with --verbose. Race lines and the host's own messages are printed by the host itself.
#pragma once

#include <fstream>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace app {

class LogRouting {
public:
    static constexpr const char* kFileName = "brannock.log";

    // `debugConsole` takes the debug lines of a verbose run; `alertConsole` the warnings and
    // errors. A log file that cannot be opened is said once on `alertConsole`, and the run goes on.
    LogRouting(const std::string& filePath, bool verbose, std::ostream& debugConsole, std::ostream& alertConsole);
    LogRouting(const LogRouting&) = delete;
    LogRouting& operator=(const LogRouting&) = delete;

    // Puts the routing in place as the log's sink until it is destroyed, which brings back the
    // sink it replaced.
    ~LogRouting();
    void install();

    void write(engine::LogLevel level, std::string_view line);

private:
    bool verbose_;
    std::ostream& debugConsole_;
    std::ostream& alertConsole_;
    std::ofstream file_;
    std::mutex mutex_;  // worker threads log too
    bool installed_ = false;
    engine::Log::Sink replaced_;
};

}  // namespace app
