/*
 * Copies each log line to a file and, depending on its level, to one of two consoles. After
 * install() the engine's log calls write() until the destructor puts the earlier sink back.
 */
#include "app/brannock/log_routing.h"

#include <cerrno>
#include <cstring>

namespace app {

LogRouting::LogRouting(const std::string& filePath, bool verbose, std::ostream& debugConsole,
                       std::ostream& alertConsole)
    : verbose_(verbose), debugConsole_(debugConsole), alertConsole_(alertConsole) {
    file_.open(filePath, std::ios::out | std::ios::trunc);
    if (!file_)
        alertConsole_ << "brannock: the log file " << filePath << " cannot be written: " << std::strerror(errno)
                      << "\n";
}

void LogRouting::write(engine::LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    if (file_) file_ << line << '\n' << std::flush;  // a crash loses no line written before it
    if (level != engine::LogLevel::Debug) {
        alertConsole_ << line << '\n' << std::flush;
    } else if (verbose_) {
        debugConsole_ << line << '\n' << std::flush;
    }
}

LogRouting::~LogRouting() {
    // The installed sink holds this object's address, so it is swapped out here, before the
    // members that write() uses are destroyed.
    if (installed_) engine::Log::setSink(std::move(replaced_));
}

void LogRouting::install() {
    replaced_ = engine::Log::setSink(
        engine::Log::Sink([this](engine::LogLevel level, std::string_view line) { write(level, line); }));
    installed_ = true;
}

}  // namespace app
