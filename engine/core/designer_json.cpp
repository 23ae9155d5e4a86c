#include "engine/core/designer_json.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {
// Where the library gave up on a text and why: its overflow error ("1e400") carries no position
// of its own.
struct ParseFault {
    size_t byte = 0;
    std::string message;

    void record(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        byte = position;
        message = e.what();
        if (e.id == 406) {
            // A number too large: point at where it starts.
            message = "number out of range: " + token;
            byte = position >= token.size() ? position - token.size() : 0;
        }
    }
};

// Builds the document as the library's own parser would, bottom up: an open object gathers its
// members and takes them in one allocation when it closes. (The library's builder inserts each
// member into the object as it comes; its members hold const keys, so every time an object's
// storage grows it copies every member, whole subtrees included.) A key written twice in one
// object stops the parse (the library would keep its last value).
class DocumentBuilder {
public:
    Json document;
    ParseFault fault;  // where and why the library refused the text
    std::string duplicate;     // the path of a key written twice in one object, when one was
    std::string duplicateKey;  // that key

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool b) { return add(Json(b)); }
    bool number_integer(Json::number_integer_t n) { return add(Json(n)); }
    bool number_unsigned(Json::number_unsigned_t n) { return add(Json(n)); }
    bool number_float(Json::number_float_t n, const Json::string_t&) { return add(Json(n)); }
    bool string(Json::string_t& s) { return add(Json(s)); }
    bool binary(Json::binary_t& b) {
        Json value = Json::binary({});
        value.get_binary() = b;
        return add(std::move(value));
    }
    bool start_object(std::size_t) { return open(true); }
    bool key(Json::string_t& k) {
        open_[depth_ - 1].key.assign(k);
        return true;
    }
    bool end_object() {
        Open& o = open_[--depth_];
        Json value(Json::value_t::object);
        auto& members = value.get_ref<Json::object_t&>();
        members.reserve(o.members.size());
        for (auto& [k, v] : o.members) {
            for (const auto& earlier : members)
                if (earlier.first == k) {
                    // The library would keep the last value without a word: one of the two is a slip.
                    duplicate = pathOfOpen() + "/" + k;
                    duplicateKey = k;
                    return false;
                }
            members.emplace_back(std::move(k), std::move(v));
        }
        o.members.clear();
        return add(std::move(value));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() {
        Open& o = open_[--depth_];
        Json value(Json::value_t::array);
        auto& items = value.get_ref<Json::array_t&>();
        items.reserve(o.items.size());
        for (Json& item : o.items) items.push_back(std::move(item));
        o.items.clear();
        return add(std::move(value));
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        fault.record(position, token, e);
        return false;
    }

private:
    // An object or list not yet closed; kept by depth so their storage serves the next one.
    struct Open {
        bool object = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };

    // The path of the object being closed, from the members and items above it.
    std::string pathOfOpen() const {
        std::string path;
        for (size_t d = 0; d < depth_; ++d)
            path += "/" + (open_[d].object ? open_[d].key : std::to_string(open_[d].items.size()));
        return path;
    }

    bool open(bool object) {
        if (depth_ == open_.size()) open_.emplace_back();
        open_[depth_++].object = object;
        return true;
    }
    bool add(Json&& value) {
        if (depth_ == 0) {
            document = std::move(value);
        } else if (Open& o = open_[depth_ - 1]; o.object) {
            o.members.emplace_back(std::move(o.key), std::move(value));
        } else {
            o.items.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Open> open_;
    size_t depth_ = 0;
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
    DocumentBuilder builder;
    if (Json::sax_parse(text, &builder)) return std::move(builder.document);
    if (!builder.duplicate.empty())
        throw DataError(label + ":" + builder.duplicate, "the key \"" + builder.duplicateKey + "\" is written twice");
    const ParseFault& fault = builder.fault;
    // Turn the byte offset into a line and column for the designer; the library counts the
    // offending character, so the column is the one after it.
    size_t line = 1, column = 1;
    for (size_t i = 0; i < fault.byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    std::string what = fault.message.rfind("number out of range", 0) == 0
                           ? fault.message
                           : "malformed JSON: " + plainLibraryMessage(fault.message);
    throw DataError(label + ":" + std::to_string(line) + ":" + std::to_string(column), what);
}

}  // namespace engine
