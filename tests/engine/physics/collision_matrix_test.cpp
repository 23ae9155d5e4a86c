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
    EXPECT_EQ(m.layerNamed("Water"), -1);
}

TEST(CollisionMatrixFile, GameMatrixLoads) {
    CollisionMatrix m = CollisionMatrix::loadDefault();
    EXPECT_EQ(m.layerNamed("Road"), 12);
    EXPECT_EQ(m.layerNamed("Debris"), 9);
}

struct BadFile {
    const char* text;
    const char* where;
    const char* message;  // a fragment of the error
};

TEST(CollisionMatrixFile, MalformedDataGivesAClearError) {
    const BadFile cases[] = {
        {"{\"layers\": [", "m.json", "not valid JSON"},
        {"[1, 2]", "m.json", "expected an object"},
        {"{\"layer\": []}", "m.json/layer", "unknown key"},
        {"{\"layers\": {}}", "m.json/layers", "expected a list"},
        {"{\"layers\": [{\"number\": 32, \"name\": \"X\"}]}", "m.json/layers/0/number", "0 to 31"},
        {"{\"layers\": [{\"number\": 1}]}", "m.json/layers/0", "expected {"},
        {"{\"layers\": [{\"number\": 1, \"name\": \"A\"}, {\"number\": 2, \"name\": \"A\"}]}", "m.json/layers/1/name",
         "used twice"},
        {"{\"ignore\": [[1]]}", "m.json/ignore/0", "expected a pair"},
        {"{\"ignore\": [[1, \"Nope\"]]}", "m.json/ignore/0/1", "unknown layer name \"Nope\""},
        {"{\"ignore\": [[-1, 2]]}", "m.json/ignore/0/0", "from 0 to 31"},
        {"{\"ignore\": [[1, true]]}", "m.json/ignore/0/1", "number or name"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CollisionMatrix::parse(c.text, "m.json");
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
    }
}

}  // namespace
}  // namespace engine
