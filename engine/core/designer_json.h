// Designer files are JSON: the JSON type every reader uses, the error that refuses a file, and
// parsing. Parsing turns every fault the JSON library finds (a syntax error, a number too large
// for a double such as 1e400) into a DataError naming the file, line and column:
// "levels/level_04.json:12:5: malformed JSON: ...". A key written twice in one object is
// refused too, by its path: "levels/level_04.json:/lanes/player: the key "player" is written twice".
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

// A fault in designer data; `where` names the file and the place inside it
// ("scenes/race.json:/objects/3/components/0/speed", or "file:line:column").
class DataError : public std::runtime_error {
public:
    DataError(std::string where, const std::string& message) : std::runtime_error(message), where_(std::move(where)) {}
    const std::string& where() const { return where_; }

private:
    std::string where_;
};

Json parseDesignerJson(const std::string& text, const std::string& label);

// How a value's kind reads in a message: "a whole number", "text", "a list"...
std::string describeJsonType(const Json& value);

}  // namespace engine
