// Where platform services send their diagnostic lines. The owner usually routes them to the
// engine's debug log; left unset they go to standard error.
#pragma once

#include <functional>
#include <string>

namespace engine {

using ErrorSink = std::function<void(const std::string&)>;

// Writes one line to standard error; the default sink of every platform service.
void writeErrorLine(const std::string& line);

// Sends the line to the sink, or to standard error when the sink is empty.
void reportError(const ErrorSink& sink, const std::string& line);

}  // namespace engine
