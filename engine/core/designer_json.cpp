#include "engine/core/designer_json.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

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
// storage grows it copies every member, whole subtrees included.) A key written twice keeps its
// first place and its last value, as with the library.
class DocumentBuilder {
public:
    Json document;
    ParseFault fault;  // where and why the library refused the text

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
            bool seen = false;
            for (const auto& earlier : members)
                if (earlier.first == k) seen = true;
            if (seen)
                members[k] = std::move(v);
            else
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

// Reads the plain JSON designer files are written in straight into a DocumentBuilder, a few
// times faster than the library's reader, which keeps each token twice and counts lines as it
// goes. It gives up on anything else (a fault, a byte beyond ASCII, a whole number too large for
// 64 bits, a number a double cannot hold): the library then reads the text, and refuses it
// with its own message, or reads it as it always has.
class PlainReader {
public:
    PlainReader(const std::string& text, DocumentBuilder& out)
        : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

    bool read() {
        if (!value(0)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    static constexpr int kMaxDepth = 512;

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool at(char c) const { return p_ != end_ && *p_ == c; }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    bool digits() {
        if (p_ == end_ || !digit(*p_)) return false;
        while (p_ != end_ && digit(*p_)) ++p_;
        return true;
    }

    bool value(int depth) {
        skipSpace();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(depth);
            case '[': return array(depth);
            case '"': return string(text_) && out_.string(text_);
            case 't': return word("true") && out_.boolean(true);
            case 'f': return word("false") && out_.boolean(false);
            case 'n': return word("null") && out_.null();
            default: return number();
        }
    }

    bool word(std::string_view w) {
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    bool object(int depth) {
        if (depth >= kMaxDepth) return false;
        ++p_;
        out_.start_object(static_cast<std::size_t>(-1));
        skipSpace();
        if (at('}')) {
            ++p_;
            return out_.end_object();
        }
        while (true) {
            skipSpace();
            if (!at('"') || !string(text_)) return false;
            out_.key(text_);
            skipSpace();
            if (!at(':')) return false;
            ++p_;
            if (!value(depth + 1)) return false;
            skipSpace();
            if (at(',')) {
                ++p_;
            } else if (at('}')) {
                ++p_;
                return out_.end_object();
            } else {
                return false;
            }
        }
    }

    bool array(int depth) {
        if (depth >= kMaxDepth) return false;
        ++p_;
        out_.start_array(static_cast<std::size_t>(-1));
        skipSpace();
        if (at(']')) {
            ++p_;
            return out_.end_array();
        }
        while (true) {
            if (!value(depth + 1)) return false;
            skipSpace();
            if (at(',')) {
                ++p_;
            } else if (at(']')) {
                ++p_;
                return out_.end_array();
            } else {
                return false;
            }
        }
    }

    // A string from its opening quote, escapes decoded; control characters and bytes beyond
    // ASCII are left to the library, which checks them.
    bool string(std::string& s) {
        s.clear();
        ++p_;
        while (true) {
            const char* start = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            s.append(start, p_);
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (*p_ != '\\' || ++p_ == end_) return false;
            switch (*p_++) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u':
                    if (!unicodeEscape(s)) return false;
                    break;
                default: return false;
            }
        }
    }

    bool hex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            char c = *p_;
            unsigned d;
            if (c >= '0' && c <= '9') {
                d = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                d = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                d = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
            out = out * 16 + d;
        }
        return true;
    }

    // After "\u": the code point, a surrogate pair joined, written as UTF-8.
    bool unicodeEscape(std::string& s) {
        unsigned code;
        if (!hex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        auto byte = [&s](unsigned b) { s += static_cast<char>(b); };
        if (code < 0x80) {
            byte(code);
        } else if (code < 0x800) {
            byte(0xC0 | (code >> 6));
            byte(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            byte(0xE0 | (code >> 12));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        } else {
            byte(0xF0 | (code >> 18));
            byte(0x80 | ((code >> 12) & 0x3F));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
        return true;
    }

    // As the library reads numbers: digits alone are a whole number (unsigned unless negative),
    // anything with a fraction or an exponent a double.
    bool number() {
        const char* start = p_;
        if (at('-')) ++p_;
        if (at('0')) {
            ++p_;
        } else if (!digits()) {
            return false;
        }
        bool whole = true;
        if (at('.')) {
            whole = false;
            ++p_;
            if (!digits()) return false;
        }
        if (at('e') || at('E')) {
            whole = false;
            ++p_;
            if (at('+') || at('-')) ++p_;
            if (!digits()) return false;
        }
        if (whole && *start == '-') {
            Json::number_integer_t n;
            auto [end, fault] = std::from_chars(start, p_, n);
            return fault == std::errc() && end == p_ && out_.number_integer(n);
        }
        if (whole) {
            Json::number_unsigned_t n;
            auto [end, fault] = std::from_chars(start, p_, n);
            return fault == std::errc() && end == p_ && out_.number_unsigned(n);
        }
        Json::number_float_t n;
#if defined(__cpp_lib_to_chars)
        auto [end, fault] = std::from_chars(start, p_, n);
        const bool read = fault == std::errc() && end == p_;
#else
        // The browser build's C++ library has no floating-point from_chars. The text is a JSON
        // number by now, which strtod reads as the library itself does.
        const std::string number(start, p_);
        char* end = nullptr;
        errno = 0;
        n = std::strtod(number.c_str(), &end);
        const bool read = errno != ERANGE && end == number.c_str() + number.size();
#endif
        return read && std::isfinite(n) && out_.number_float(n, text_);
    }

    const char* p_;
    const char* end_;
    DocumentBuilder& out_;
    std::string text_;  // the string or key being read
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
    if (DocumentBuilder plain; PlainReader(text, plain).read()) return std::move(plain.document);
    DocumentBuilder builder;
    if (Json::sax_parse(text, &builder)) return std::move(builder.document);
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
