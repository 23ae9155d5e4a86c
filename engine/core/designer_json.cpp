#include "engine/core/designer_json.h"

namespace engine {
namespace {
// Reads JSON without keeping anything, to find where the library gave up: its overflow error
// ("1e400") carries no position of its own.
struct ErrorLocator {
    size_t byte = 0;
    std::string message;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
    bool string(Json::string_t&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        byte = position;
        message = e.what();
        if (e.id == 406) {
            // A number too large: point at where it starts.
            message = "number out of range: " + token;
            byte = position >= token.size() ? position - token.size() : 0;
        }
        return false;
    }
};

// The library's text without its "[json.exception.parse_error.101] parse error at ...: " prefix.
std::string plainLibraryMessage(std::string what) {
    if (auto colon = what.rfind(": "); colon != std::string::npos) return what.substr(colon + 2);
    if (what.rfind("[json.exception.", 0) == 0)
        if (auto close = what.find("] "); close != std::string::npos) return what.substr(close + 2);
    return what;
}
}  // namespace

std::string describeJsonType(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

Json parseDesignerJson(const std::string& text, const std::string& label) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        ErrorLocator locator;
        Json::sax_parse(text, &locator);
        if (locator.message.empty()) locator.message = e.what();
        // Turn the byte offset into a line and column for the designer; the library counts the
        // offending character, so the column is the one after it.
        size_t line = 1, column = 1;
        for (size_t i = 0; i < locator.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = locator.message.rfind("number out of range", 0) == 0
                               ? locator.message
                               : "malformed JSON: " + plainLibraryMessage(locator.message);
        throw DataError(label + ":" + std::to_string(line) + ":" + std::to_string(column), what);
    }
}

}  // namespace engine
