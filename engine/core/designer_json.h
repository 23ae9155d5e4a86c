// Designer files are JSON. Parsing one turns every fault the JSON library finds (a syntax error,
// a number too large for a double such as 1e400) into a DataError naming the file, line and
// column: "levels/level_04.json:12:5: malformed JSON: ...".
#pragma once

#include <string>

#include "engine/core/field_codec.h"

namespace engine {

Json parseDesignerJson(const std::string& text, const std::string& label);

}  // namespace engine
