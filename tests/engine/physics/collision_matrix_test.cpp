/*
 * Parses collision rules from JSON and checks what comes out: which layer pairs collide, the names
 * of layers, and the error for bad input. A pair collides unless the ignore list names it, and a
 * layer may be given there by number or by name. Failures arrive as DataError, whose where() gives
 * the place and whose what() says what is wrong.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/physics/collision_matrix.h"

namespace engine {
namespace {

TEST(CollisionMatrixFile, ReadsNamedLayersAndIgnoredPairs) {
    CollisionMatrix m = CollisionMatrix::parse(
        R"({"layers": [{"number": 9, "name": "Debris"}, {"number": 12, "name": "Road"}],
            "ignore": [["Debris", "Road"], [3, 3]]})",
        "test");
    EXPECT_FALSE(m.collides(9, 12));
    EXPECT_FALSE(m.collides(12, 9));
    EXPECT_FALSE(m.collides(3, 3));
    EXPECT_TRUE(m.collides(9, 9));
    EXPECT_TRUE(m.collides(0, 12));
    EXPECT_EQ(m.layerNamed("Road"), 12);
    EXPECT_EQ(m.layerName(9), "Debris");
    // -1 stands for an unknown name; it is not a layer number, so check before use.
    EXPECT_EQ(m.layerNamed("Water"), -1);
}

TEST(CollisionMatrixFile, GameMatrixLoads) {
    // Reads the game's own data, so renumbering Road or Debris there breaks this test.
    CollisionMatrix m = CollisionMatrix::loadDefault();
    EXPECT_EQ(m.layerNamed("Road"), 12);
    EXPECT_EQ(m.layerNamed("Debris"), 9);
}

struct BadFile {
    const char* text;
    // File, line and column for text the JSON parser rejects; file and path into the data for JSON
    // that parses but does not fit, with /layers/1/name as the second layer's name.
    const char* where;
    const char* message;  // a fragment of the error
};

TEST(CollisionMatrixFile, MalformedDataGivesAClearError) {
    // The huge numbers are 2^32 + 12 and 2^32 + 1: cut down to 32 bits before the check, they
    // would pass as layers 12 and 1.
    const BadFile cases[] = {
        {"{\"layers\": [", "m.json:1:13", "malformed JSON: syntax error while parsing value - unexpected end of input"},
        {"{\"layers\": [1e400]}", "m.json:1:13", "number out of range: 1e400"},
        {"[1, 2]", "m.json", "expected an object"},
        {"{}", "m.json", "missing \"layers\""},
        {"{\"layers\": [], \"layer\": []}", "m.json:/layer", "unknown key \"layer\""},
        {"{\"layers\": {}}", "m.json:/layers", "expected a list"},
        {"{\"layers\": [{\"number\": 32, \"name\": \"X\"}]}", "m.json:/layers/0/number", "0 to 31"},
        {"{\"layers\": [{\"number\": 4294967308, \"name\": \"X\"}]}", "m.json:/layers/0/number", "0 to 31"},
        {"{\"layers\": [{\"number\": 1}]}", "m.json:/layers/0", "expected {"},
        {"{\"layers\": [{\"number\": 1, \"name\": \"A\"}, {\"number\": 2, \"name\": \"A\"}]}", "m.json:/layers/1/name",
         "used twice"},
        {"{\"layers\": [], \"ignore\": [[1]]}", "m.json:/ignore/0", "expected a pair"},
        {"{\"layers\": [], \"ignore\": [[1, \"Nope\"]]}", "m.json:/ignore/0/1", "unknown layer name \"Nope\""},
        {"{\"layers\": [], \"ignore\": [[-1, 2]]}", "m.json:/ignore/0/0", "from 0 to 31"},
        {"{\"layers\": [], \"ignore\": [[4294967297, 2]]}", "m.json:/ignore/0/0", "from 0 to 31"},
        {"{\"layers\": [], \"ignore\": [[1, true]]}", "m.json:/ignore/0/1", "number or name"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CollisionMatrix::parse(c.text, "m.json");
            // Records a failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.where(), c.where);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(CollisionMatrixFile, MissingFileIsAnErrorNamingThePath) {
    try {
        CollisionMatrix::loadFile("/nonexistent/collision_matrix.json");
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        EXPECT_EQ(e.where(), "/nonexistent/collision_matrix.json");
        EXPECT_EQ(std::string(e.what()), "cannot open the file");
    }
}

}  // namespace
}  // namespace engine
