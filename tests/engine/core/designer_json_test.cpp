// Parsing designer JSON gives the very tree the JSON library's own parser gives: the same kind of
// value at every place (a whole number stays whole, unsigned stays unsigned), keys in the order
// written. A key written twice in one object is refused by its path (the library would keep its
// last value).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/designer_json.h"

namespace engine {
namespace {

// Where two trees first differ, or "" when they are the same in kind, order and value.
std::string firstDifference(const Json& got, const Json& want, const std::string& at = "") {
    if (got.type() != want.type()) return at + ": " + describeJsonType(got) + " for " + describeJsonType(want);
    if (got.is_object()) {
        if (got.size() != want.size()) return at + ": " + std::to_string(got.size()) + " keys";
        for (auto g = got.begin(), w = want.begin(); g != got.end(); ++g, ++w) {
            if (g.key() != w.key()) return at + ": key " + g.key() + " for " + w.key();
            if (auto d = firstDifference(g.value(), w.value(), at + "/" + w.key()); !d.empty()) return d;
        }
        return "";
    }
    if (got.is_array()) {
        if (got.size() != want.size()) return at + ": " + std::to_string(got.size()) + " items";
        for (size_t i = 0; i < got.size(); ++i)
            if (auto d = firstDifference(got[i], want[i], at + "/" + std::to_string(i)); !d.empty()) return d;
        return "";
    }
    return got == want ? "" : at + ": " + got.dump() + " for " + want.dump();
}

// An object of `count` keys, each holding a small subtree, so the object's storage grows many
// times while it is read.
std::string wideObject(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + ("\"key" + std::to_string(i) + "\": {\"n\": " + std::to_string(i) + ", \"list\": [" +
                                   std::to_string(i) + ", \"x\", null]}");
    return text + "}";
}

TEST(DesignerJson, ParsesToTheLibrarysTree) {
    const std::string texts[] = {
        R"({"b": 1, "a": 2, "c": {"z": [], "y": {}}})",
        R"({"ints": [0, -5, 9223372036854775807, -9223372036854775808, 18446744073709551615],
            "floats": [1.5, -0.0, 1e3, 2.5E-3, 0.1, 12345678901234567890123],
            "text": ["", "tab\tnew\nline", "\u00e9\ud83d\ude00", "a\"b\\c/"], "flags": [true, false, null]})",
        "\xEF\xBB\xBF[1]",                                                        // a byte-order mark
        "[1e-400, 18446744073709551616, -9223372036854775809, \"caf\xC3\xA9\"]",  // beyond the plain cases
        "42",
        "\"alone\"",
        "  [ [ [ ] ] , { } ]  ",
        wideObject(60),
        "[" + wideObject(20) + ", " + wideObject(3) + "]",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(firstDifference(parseDesignerJson(text, "t.json"), Json::parse(text)), "") << text;
}

TEST(DesignerJson, RefusedTextsNameTheLineColumnAndFault) {
    const struct {
        std::string text, expected;
    } cases[] = {
        {"",
         "t.json:1:1: malformed JSON: syntax error while parsing value - unexpected end of input; expected '[', "
         "'{', or a literal"},
        {"{\"a\": 1}\n x", "t.json:2:3: malformed JSON: '1}<U+000A> x'; expected end of input"},
        {"[1,]",
         "t.json:1:5: malformed JSON: syntax error while parsing value - unexpected ']'; expected '[', '{', or "
         "a literal"},
        {"{\"a\" 1}",
         "t.json:1:7: malformed JSON: syntax error while parsing object separator - unexpected number "
         "literal; expected ':'"},
        {"[01]",
         "t.json:1:4: malformed JSON: syntax error while parsing array - unexpected number literal; expected "
         "']'"},
        {"[1.]", "t.json:1:5: malformed JSON: '1.]'"},
        {"\"\\uDC00\"", "t.json:1:8: malformed JSON: '\"\\uDC00'"},
        {"[\"a\tb\"]", "t.json:1:5: malformed JSON: '\"a<U+0009>'"},
        {"[\n 1e400]", "t.json:2:2: number out of range: 1e400"},
        // A key written twice, named by its path, at any depth, even when its value changes kind.
        {R"({"a": 1, "b": 2, "a": 3})", "t.json:/a: the key \"a\" is written twice"},
        {R"({"a": {"x": 1}, "b": 2, "a": [true, false]})", "t.json:/a: the key \"a\" is written twice"},
        {R"([{"k": 1, "j": {"deep": [1, {"k": 2, "k": 3}]}}])", "t.json:/0/j/deep/1/k: the key \"k\" is written twice"},
    };
    for (const auto& c : cases) {
        try {
            parseDesignerJson(c.text, "t.json");
            ADD_FAILURE() << "read: " << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.where() + ": " + e.what(), c.expected);
        }
    }
}

TEST(DesignerJson, EveryAssetFileParsesToTheLibrarysTree) {
    const char* assets = std::getenv("BRANNOCK_ASSETS");
    ASSERT_NE(assets, nullptr);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") continue;
        std::ostringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        EXPECT_EQ(firstDifference(parseDesignerJson(text.str(), "f"), Json::parse(text.str())), "") << entry.path();
        ++files;
    }
    EXPECT_GT(files, 50);
}

}  // namespace
}  // namespace engine
