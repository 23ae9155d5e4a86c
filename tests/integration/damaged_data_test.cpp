// The game's designer data, damaged one file at a time, is refused when the race scene loads,
// before its first frame, with one message naming the file and the place in it. Each row
// damages a copy of the real assets folder and starts the game as the executable does.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/asset_directory.h"
#include "engine/core/world.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"

namespace {
namespace fs = std::filesystem;

// Gives the whole file as one string with its bytes unchanged, which matters because the tests
// later write the same string back to restore the file. A file that can't be opened gives an empty
// string and no error, so the caller has to check for existence separately if the difference
// matters.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Copies the file's buffer in one go. For an empty or unopened file nothing is inserted and
    // the stream only sets its fail bit, so str() still returns an empty string.
    text << in.rdbuf();
    return text.str();
}

// Replaces the previous content, since opening an ofstream this way truncates the file. The stream
// is a temporary, so it is flushed and closed at the end of the statement, and the game started
// next reads the complete text.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// `text` with its first `from` replaced by `to` (the row is wrong when `from` is not there).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is used, so a row whose `from` occurs several times damages the
    // earliest place in the file. The place named in that row's message has to agree with this.
    size_t at = text.find(from);
    // The marker becomes the entire content of the damaged file. A row whose text has drifted away
    // from the assets therefore ends in a message that differs from the expected one, with the
    // missing text visible in the file, instead of starting an undamaged game.
    if (at == std::string::npos) return "<" + from + " not found>";
    return text.replace(at, from.size(), to);
}

// A level file whose three lanes hold `sections` road sections each.
std::string levelWithSections(size_t sections) {
    // Builds one lane as JSON text and uses it for all three lanes. With `sections` at 2 the loop
    // gives [["road", 10], ["road", 10]]: the separator is left out before the first entry, so
    // there is no stray comma to cause a syntax error.
    std::string lane = "[";
    for (size_t i = 0; i < sections; ++i) lane += std::string(i ? ", " : "") + "[\"road\", 10]";
    lane += "]";
    // The surrounding keys are filled in so that the section count is what gets refused. With 1001
    // sections all three lanes are over the limit of 1000, and the expected message names lane1,
    // the first one in the text. The raw string stops just after "lane1": so that the built lane
    // can be joined on.
    return R"({"difficultyDelay": [1, 2], "colours": {"road": "#111", "roadBorder": "#222", "water": "#333",
               "waterBorder": "#444", "bikeTrack": "#555"}, "buttons": ["Car"],
               "lanes": {"lane1": )" +
           lane + R"(, "player": )" + lane + R"(, "lane2": )" + lane + "}}";
}

// One row of the damage table: which file to change, how to change it, and the exact text the
// start must then fail with.
struct Damage {
    const char* what;
    // The path is joined to the copied assets folder, never to the real one. It may name a file
    // that isn't there yet, as the row for levels/level_21.json does when it adds a level the
    // catalogue doesn't list.
    const char* file;  // inside the assets folder
    // The damaged content from the original; nullptr removes the file.
    std::function<std::string(const std::string& original)> damage;
    // Compared for equality, so a change of wording in a loader has to be repeated here. Syntax
    // errors and unreadable numbers give line and column, as in levels/level_03.json:3:15, while
    // wrong content gives a path of keys and indexes counted from 0. Removing level_20.json is
    // thus reported at /levels/19. The file named is the one where the problem is found, which can
    // differ from the damaged one: that same row names the catalogue.
    const char* message;  // the whole refusal
};

// Each row is run alone against otherwise undamaged assets, so rows don't depend on their order.
// Most change one small piece of text, for example "[2.5, 3.5]" to "[2.5, 1e6]", which makes the
// second delay 1000000 seconds and is expected at /difficultyDelay/1. Changing the first number to
// -1 is expected at /difficultyDelay/0. Edits to the assets that touch a searched text, or move a
// line named in a message, need the row changed as well.
const Damage kDamages[] = {
    // Level files and the templates they are built from.
    {"level file with a syntax error", "levels/level_03.json",
     [](const std::string& t) { return replaced(t, "\"colours\": {", "\"colours\": {,"); },
     "levels/level_03.json:3:15: malformed JSON: syntax error while parsing object key - unexpected ','; expected "
     "string literal"},
    {"section length too large for a float", "levels/level_01.json",
     [](const std::string& t) { return replaced(t, "[\"road\", 70]", "[\"road\", 1e39]"); },
     "levels/level_01.json:/lanes/lane1/0/1: expected a length in world units from 1 to 1000, found 1e+39"},
    {"section length too large for a double", "levels/level_01.json",
     [](const std::string& t) { return replaced(t, "[\"road\", 70]", "[\"road\", 1e400]"); },
     "levels/level_01.json:23:13: number out of range: 1e400"},
    {"section of no length", "levels/level_05.json",
     [](const std::string& t) { return replaced(t, "[\"road\", ", "[\"road\", 0], [\"road\", "); },
     "levels/level_05.json:/lanes/lane1/0/1: expected a length in world units from 1 to 1000, found 0"},
    {"too many sections in a lane", "levels/level_06.json", [](const std::string&) { return levelWithSections(1001); },
     "levels/level_06.json:/lanes/lane1: at most 1000 sections ([kind, length]) are allowed, found 1001"},
    {"misspelt tutorials", "levels/level_02.json",
     [](const std::string& t) { return replaced(t, "\"tutorials\"", "\"tutorial\""); },
     "levels/level_02.json:/tutorial: unknown key \"tutorial\""},
    {"unknown key in a tutorial", "levels/level_01.json",
     [](const std::string& t) { return replaced(t, "\"hint\"", "\"hnit\""); },
     "levels/level_01.json:/tutorials/0/hnit: unknown key \"hnit\""},
    {"a fourth lane", "levels/level_04.json",
     [](const std::string& t) { return replaced(t, "\"lanes\": {", "\"lanes\": {\"lane3\": [],"); },
     "levels/level_04.json:/lanes/lane3: unknown key \"lane3\""},
    {"colour that is no colour", "levels/level_01.json",
     [](const std::string& t) { return replaced(t, "\"#4A4A52\"", "\"#4A4A5\""); },
     "levels/level_01.json:/colours/road: \"#4A4A5\" is not a colour"},
    {"colour that is a number", "levels/level_01.json",
     [](const std::string& t) { return replaced(t, "\"#2F8FD8\"", "47"); },
     "levels/level_01.json:/colours/water: expected text, found a whole number"},
    {"delay beyond a minute", "levels/level_01.json",
     [](const std::string& t) { return replaced(t, "[2.5, 3.5]", "[2.5, 1e6]"); },
     "levels/level_01.json:/difficultyDelay/1: expected seconds from 0 to 60, found 1e+06"},
    {"negative delay", "levels/level_01.json",
     [](const std::string& t) { return replaced(t, "[2.5, 3.5]", "[-1, 3.5]"); },
     "levels/level_01.json:/difficultyDelay/0: expected seconds from 0 to 60, found -1"},
    {"level file the catalogue names is missing", "levels/level_20.json", nullptr,
     "levels/catalogue.json:/levels/19: no level file \"level_20.json\" in levels/"},
    {"level file the catalogue leaves out", "levels/level_21.json",
     [](const std::string&) { return readText(fs::path(engine::assetDirectory()) / "levels/level_20.json"); },
     "levels/catalogue.json:/levels: levels/level_21.json is not in the catalogue: add \"level_21.json\" to "
     "\"levels\" where it should be raced, or move the file out of levels/"},
    {"catalogue entry that is a path", "levels/catalogue.json",
     [](const std::string& t) { return replaced(t, "\"level_02.json\"", "\"../levels/level_02.json\""); },
     "levels/catalogue.json:/levels/1: \"../levels/level_02.json\" is not a level file name: a name like "
     "\"level_21.json\" in levels/"},
    {"level easier than the one before", "levels/level_10.json",
     [](const std::string& t) { return replaced(t, "[1.51, 2.27]", "[1.51, 2.5]"); },
     "levels/level_10.json:/difficultyDelay: the rivals' delays rise after levels/level_09.json: a later level is "
     "never easier (at most [1.62, 2.41] seconds)"},
    {"unknown section kind", "levels/level_03.json",
     [](const std::string& t) { return replaced(t, "[\"air\", 60]", "[\"aire\", 60]"); },
     "levels/level_03.json:/lanes/lane1/1/0: unknown section kind \"aire\"; the kinds are road, water, river, "
     "bike, snow, air, fire, police, rubble, gap"},
    {"button for no racer form", "levels/level_03.json",
     [](const std::string& t) { return replaced(t, "\"Bike\",", "\"Bicycle\","); },
     "levels/level_03.json:/buttons/1: \"Bicycle\" is not a racer form; the forms are Airplan, Bike, Boat, "
     "Car, Firebrigade, Policevan, Snowblower, Tank"},
    {"building template with an unknown field", "templates/buildings/tower_large.json",
     [](const std::string& t) { return replaced(t, "\"piecesDeep\"", "\"piecesDepth\""); },
     "templates/buildings/tower_large.json:/root/components/1/fields/piecesDepth: unknown field \"piecesDepth\" of "
     "FracturableBuilding"},
    {"building template missing", "templates/buildings/tower_medium.json", nullptr,
     "templates/buildings/tower_medium.json: cannot open the file"},
    {"section template with an unknown field", "templates/sections/snow.json",
     [](const std::string& t) { return replaced(t, "\"AreaType\"", "\"AreaTyp\""); },
     "templates/sections/snow.json:/root/components/0/fields/AreaTyp: unknown field \"AreaTyp\" of VehicleArea_Manger"},
    {"section template with a syntax error", "templates/sections/gap.json",
     [](const std::string& t) { return replaced(t, "\"root\": {", "\"root\": {,"); },
     "templates/sections/gap.json:2:12: malformed JSON: syntax error while parsing object key - unexpected ','; "
     "expected string literal"},
    {"section template missing", "templates/sections/rubble.json", nullptr,
     "templates/sections/rubble.json: cannot open the file"},
    {"breakable obstacle on a road", "levels/level_12.json",
     [](const std::string& t) { return replaced(t, "[\"breakable\", 67]", "[\"breakable\", 30]"); },
     "levels/level_12.json:/obstacles/lane1/0: a breakable obstacle stands on a rubble or police section; this one is "
     "on road"},
    {"shooters firing faster than allowed", "levels/level_08.json",
     [](const std::string& t) { return replaced(t, "\"fireRate\": [2.0,", "\"fireRate\": [0.01,"); },
     "levels/level_08.json:/shooters/0/fireRate/0: expected seconds from 0.1 to 60, found 0.01"},
    {"shooter template missing", "templates/hazards/shooter.json", nullptr,
     "templates/hazards/shooter.json: cannot open the file"},
    // An obstacle that no racer form breaks would hold every racer in its lane for good.
    {"obstacle no form breaks", "templates/hazards/rubble_heap.json",
     [](const std::string& t) { return replaced(t, "\"Tank\"", ""); },
     "templates/hazards/rubble_heap.json:/root/components/1/fields/Objectype: no racer form breaks this obstacle, so "
     "it would hold every racer in its lane for good: list a form from Airplan to Tank"},
    {"obstacle only Defualt breaks", "templates/hazards/barricade.json",
     [](const std::string& t) { return replaced(t, "\"Policevan\"", "\"Defualt\""); },
     "templates/hazards/barricade.json:/root/components/1/fields/Objectype: no racer form breaks this obstacle, so "
     "it would hold every racer in its lane for good: list a form from Airplan to Tank"},
    {"obstacle without its list of forms", "templates/hazards/rubble_heap.json",
     [](const std::string& t) {
         // The searched text includes the line breaks and indentation of the asset, so
         // reformatting the template breaks this row. Another field is put in place of the list,
         // which keeps the JSON well formed and leaves Objectype absent, unlike the row above that
         // empties the list.
         return replaced(t, "\"Objectype\": [\n      \"Tank\"\n     ]", "\"IsFirehardles\": false");
     },
     "templates/hazards/rubble_heap.json:/root/components/1/fields/Objectype: no racer form breaks this obstacle, so "
     "it would hold every racer in its lane for good: list a form from Airplan to Tank"},
    // The building a level stands beside its track.
    {"building from a template that is not there", "levels/level_04.json",
     [](const std::string& t) { return replaced(t, "\"tower_small\"", "\"tower_tiny\""); },
     "templates/buildings/tower_tiny.json: cannot open the file"},
    {"building named by a path", "levels/level_04.json",
     [](const std::string& t) { return replaced(t, "\"tower_small\"", "\"../scenes/race\""); },
     "levels/level_04.json:/building/template: a building template is named by lower-case letters, digits and _"},
    {"building on the track", "levels/level_04.json",
     [](const std::string& t) { return replaced(t, "[-20, 150]", "[3, 150]"); },
     "levels/level_04.json:/building/at/0: a building stands beside the track: x must be at least 12 from the middle"},
    {"building past the finish", "levels/level_04.json",
     [](const std::string& t) { return replaced(t, "[-20, 150]", "[-20, 9000]"); },
     "levels/level_04.json:/building/at/1: a building stands between the start (0) and the finish (500)"},
    {"building with an unknown key", "levels/level_04.json",
     [](const std::string& t) { return replaced(t, "\"at\":", "\"floors\": 3, \"at\":"); },
     "levels/level_04.json:/building/floors: unknown key \"floors\""},
    // Templates the scene's fields and pools name, built when the scene loads.
    {"starting balance written as text", "templates/player_data.json",
     [](const std::string& t) { return replaced(t, "\"PlayerGold\": 100", "\"PlayerGold\": \"abc\""); },
     "templates/player_data.json:/root/children/0/components/0/fields/PlayerGold: expected a whole number, found "
     "text"},
    {"starting balance past a whole number", "templates/player_data.json",
     [](const std::string& t) { return replaced(t, "\"PlayerGold\": 100", "\"PlayerGold\": 3000000000"); },
     "templates/player_data.json:/root/children/0/components/0/fields/PlayerGold: expected a whole number from "
     "-2147483648 to 2147483647, found 3000000000"},
    {"starting balance below zero", "templates/player_data.json",
     [](const std::string& t) { return replaced(t, "\"PlayerGold\": 100", "\"PlayerGold\": -5"); },
     "templates/player_data.json:/root/children/0/components/0/fields/PlayerGold: expected a whole number from 0 "
     "to 1000000000, found -5"},
    {"starting balance with a fraction", "templates/player_data.json",
     [](const std::string& t) { return replaced(t, "\"PlayerGold\": 100", "\"PlayerGold\": 1.5"); },
     "templates/player_data.json:/root/children/0/components/0/fields/PlayerGold: expected a whole number, found a "
     "number"},
    {"starting balance too large for a double", "templates/player_data.json",
     [](const std::string& t) { return replaced(t, "\"PlayerGold\": 100", "\"PlayerGold\": 1e400"); },
     "templates/player_data.json:22:22: number out of range: 1e400"},
    {"catalogue entry naming nothing", "templates/player_data.json",
     [](const std::string& t) { return replaced(t, "\"ref\": \"entry2\"", "\"ref\": \"entry99\""); },
     "templates/player_data.json:/root/children/0/components/0/fields/PlayersList/1: the reference \"entry99\" "
     "resolves to nothing (expected an object)"},
    {"advert timer written as text", "templates/ads/ads_manager.json",
     [](const std::string& t) {
         // Only the value changes, from the number 6 to a quoted text. The JSON still parses, so
         // the refusal has to come from the check of the field's type.
         return replaced(t, "\"maxInternetCheckTimer\": 6", "\"maxInternetCheckTimer\": \"x\"");
     },
     "templates/ads/ads_manager.json:/root/components/1/fields/maxInternetCheckTimer: expected a whole number, found "
     "text"},
    {"pooled bullet's mass written as text", "templates/hazards/bullet.json",
     [](const std::string& t) { return replaced(t, "\"mass\": 0.05", "\"mass\": \"x\""); },
     "templates/hazards/bullet.json:/root/components/0/fields/mass: expected a number, found text"},
    {"missile's radius written as text", "templates/hazards/missile.json",
     [](const std::string& t) { return replaced(t, "\"radius\": 0.5", "\"radius\": \"x\""); },
     "templates/hazards/missile.json:/root/components/1/fields/radius: expected a number, found text"},
    // Every number has a range: the field's own, or the default one.
    {"pool of a hundred million bullets", "scenes/race.json",
     [](const std::string& t) { return replaced(t, "\"count\": 24", "\"count\": 100000000"); },
     "scenes/race.json:/objects/4/components/0/fields/entries/0/count: expected a whole number from 0 to 1000, found "
     "100000000"},
    {"pool of fewer than no bullets", "scenes/race.json",
     [](const std::string& t) { return replaced(t, "\"count\": 24", "\"count\": -5"); },
     "scenes/race.json:/objects/4/components/0/fields/entries/0/count: expected a whole number from 0 to 1000, found "
     "-5"},
    {"missile as wide as a country", "templates/hazards/missile.json",
     [](const std::string& t) { return replaced(t, "\"radius\": 0.5", "\"radius\": 1e7"); },
     "templates/hazards/missile.json:/root/components/1/fields/radius: expected a number from -1000000 to 1000000, "
     "found 10000000.0"},
    // Paths a designer file names stay inside the assets folder: nothing outside is read.
    {"build index naming a file outside", "build_index.json",
     [](const std::string&) { return R"({"scenes": ["/etc/passwd"]})"; },
     "build_index.json:/scenes/0: the path \"/etc/passwd\" leaves the assets folder"},
    {"build index climbing out", "build_index.json",
     [](const std::string&) { return R"({"scenes": ["scenes/../../../../etc/hostname"]})"; },
     "build_index.json:/scenes/0: the path \"scenes/../../../../etc/hostname\" leaves the assets folder"},
    {"sound climbing out", "scenes/race.json",
     [](const std::string& t) { return replaced(t, "\"audio/win.ogg\"", "\"../../etc/hostname\""); },
     "scenes/race.json:/objects/5/components/1/fields/WinSounds/asset: the path \"../../etc/hostname\" leaves the "
     "assets folder"},
    {"template from outside", "templates/sections/snow.json",
     [](const std::string& t) { return replaced(t, "\"root\": {", "\"root\": {\"template\": \"/etc/passwd\","); },
     "templates/sections/snow.json:/root/template: the path \"/etc/passwd\" leaves the assets folder"},
    // A key written twice in one object: one of the two is a slip.
    {"level key written twice", "levels/level_03.json",
     [](const std::string& t) { return replaced(t, "\"colours\": {", "\"buttons\": [\"Car\"], \"colours\": {"); },
     "levels/level_03.json:/buttons: the key \"buttons\" is written twice"},
    {"field written twice", "templates/player_data.json",
     [](const std::string& t) {
         // The trailing comma is part of both texts, so the second PlayerGold lands between two
         // complete entries and the object stays well formed. Both values are valid balances,
         // which leaves the repeated key as the only thing to refuse.
         return replaced(t, "\"PlayerGold\": 100,", "\"PlayerGold\": 100, \"PlayerGold\": 5,");
     },
     "templates/player_data.json:/root/children/0/components/0/fields/PlayerGold: the key \"PlayerGold\" is "
     "written twice"},
    // The collision matrix.
    {"collision matrix without layers", "physics/collision_matrix.json",
     [](const std::string&) { return R"({"ignore": [[9, 9]]})"; }, "physics/collision_matrix.json: missing \"layers\""},
    {"collision matrix with a syntax error", "physics/collision_matrix.json",
     [](const std::string&) { return "{\"layers\": [}"; },
     "physics/collision_matrix.json:1:14: malformed JSON: syntax error while parsing value - unexpected '}'; expected "
     "'[', '{', or a literal"},
    {"collision matrix ignoring an unnamed layer", "physics/collision_matrix.json",
     [](const std::string& t) { return replaced(t, "\"ignore\": [", "\"ignore\": [[\"Lava\", 1], "); },
     "physics/collision_matrix.json:/ignore/0/0: unknown layer name \"Lava\""},
    // The build index.
    {"build index that is a list", "build_index.json", [](const std::string&) { return "[]"; },
     "build_index.json: a build index is {\"scenes\": [\"scenes/name.json\", ...]}"},
    {"build index with no scene", "build_index.json", [](const std::string&) { return R"({"scenes": []})"; },
     "build_index.json:/scenes: the build index lists no scene"},
    {"build index naming a folder", "build_index.json", [](const std::string&) { return R"({"scenes": ["scenes"]})"; },
     "scenes: is a folder, not a file"},
};

// Something that is no file where a designer file should be.
struct NoFile {
    // Shown through SCOPED_TRACE, so that a failure in the loop tells which row it belongs to.
    const char* what;
    // Must name a file that exists in the assets, because the test reads its content first and
    // writes it back afterwards.
    const char* file;
    bool folder;  // a folder; otherwise a named pipe that nothing writes to
    // The whole refusal, with the path of the temporary copy cut out, since that path changes from
    // run to run.
    const char* message;
};
// The two sound rows use the same file, so the second relies on the first having restored it.
// Their messages begin with the scene field that names the sound, whereas the level file is
// reported directly.
const NoFile kNoFiles[] = {
    {"level file that is a pipe", "levels/level_07.json", false,
     "levels/level_07.json: is not a regular file (a pipe, a device or a socket)"},
    {"sound that is a pipe", "audio/win.ogg", false,
     "scenes/race.json:/objects/5/components/1/fields/WinSounds: audio/win.ogg: is not a regular file (a pipe, a "
     "device or a socket)"},
    {"sound that is a folder", "audio/win.ogg", true,
     "scenes/race.json:/objects/5/components/1/fields/WinSounds: audio/win.ogg: is a folder, not a file"},
};

// Runs the tests against one copy of the assets that the whole suite shares. Each test must leave
// that copy as it found it, because it is made once and not renewed between tests.
class DamagedData : public ::testing::Test {
protected:
    // Runs before the first SetUp, while the asset directory still points at the real folder,
    // which is what makes it the source of the copy.
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("brannock-damaged-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would make the copy below fail,
        // because fs::copy without an overwrite option reports an error for files that already
        // exist.
        fs::remove_all(root_);
        // The parent has to exist first: the recursive copy creates the assets folder itself but
        // not the folders above it.
        fs::create_directories(root_);
        fs::copy(engine::assetDirectory(), root_ / "assets", fs::copy_options::recursive);
        // A separate, empty data folder keeps the started game away from the user's own saved
        // data.
        fs::create_directories(root_ / "data");
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    void SetUp() override {
        // Has to come before the next line, which replaces the value being saved.
        saved_ = engine::assetDirectory();
        engine::setAssetDirectory((root_ / "assets").string());
        engine::overrideDataDirectory((root_ / "data").string());
        // The cache is cleared after every change of folder or file content in these tests.
        // Otherwise a start could be served text read earlier and miss the damage, or keep seeing
        // it after the file is restored.
        engine::clearDesignerFileCache();
    }
    void TearDown() override {
        // Points the engine back at the real assets, so tests that run later in this process don't
        // read from the copy.
        engine::setAssetDirectory(saved_);
        engine::clearDesignerFileCache();
    }

    // Starts the game as the executable does; returns the refusal, or "" when it started.
    static std::string startGame() {
        // A new world for each start, so nothing loaded by one row can influence the next. The
        // physics system is declared after the world it refers to and is therefore destroyed
        // before it.
        engine::World world;
        engine::PhysicsSystem physics(world);
        engine::UiSystem::of(world);
        // The build index, the collision matrix and the scene are all read inside the block, so a
        // refusal from any of the three comes back as text. Other exception types are not caught
        // and fail the test.
        try {
            engine::BuildIndex scenes = engine::BuildIndex::fromFile();
            physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
            // The world receives the address of a local of this block, so the scene is loaded in
            // the same block while the index is still alive.
            world.setSceneSource(&scenes);
            // Loads the first scene of the index at once. No frame is run afterwards, so a refusal
            // can't come from play that has already begun.
            world.loadSceneNow(0);
            // A load that throws nothing but creates no objects is reported as text too, so it
            // can't pass for a successful start.
            return world.activeScene().objectCount() > 0 ? "" : "the scene is empty";
        } catch (const engine::DataError& e) {
            // Nothing of a refused scene stays behind.
            if (world.activeScene().objectCount() != 0) return "objects left behind: " + engine::describeDataError(e);
            return engine::describeDataError(e);
        }
    }

    // Static because SetUpTestSuite and TearDownTestSuite run without a test object, and inline so
    // that it needs no separate definition.
    static inline fs::path root_;
    std::string saved_;
};

TEST_F(DamagedData, EachDamagedFileIsRefusedAtStartNamingTheFileAndPlace) {
    // Stops the test here if the untouched copy is refused, since every row's result would then be
    // about that problem instead of its own damage.
    ASSERT_EQ(startGame(), "") << "the undamaged copy must start";
    for (const Damage& row : kDamages) {
        SCOPED_TRACE(row.what);
        const fs::path file = root_ / "assets" / row.file;
        // Remembered before the damage, because a row may create a file. Afterwards the file's
        // presence no longer tells whether it belongs to the assets.
        const bool existed = fs::exists(file);
        // For a file that doesn't exist yet this is an empty string, which does no harm: the row
        // that adds a level ignores the argument, and the restoring step deletes the file instead
        // of writing this back.
        const std::string original = readText(file);
        if (row.damage)
            writeText(file, row.damage(original));
        else
            fs::remove(file);
        engine::clearDesignerFileCache();
        // The result is kept and compared only after the file has been put back, so a mismatch is
        // reported with the assets already whole again.
        std::string refusal = startGame();
        // Undoes all three kinds of row: a changed file gets its old text, a removed file is
        // written anew, and a file the row created is deleted.
        if (existed)
            writeText(file, original);
        else
            fs::remove(file);
        engine::clearDesignerFileCache();
        // EXPECT rather than ASSERT, so one wrong message doesn't hide the results of the
        // remaining rows.
        EXPECT_EQ(refusal, row.message);
    }
    // A file left damaged, missing or added by the loop would show up here as a refusal.
    EXPECT_EQ(startGame(), "") << "every file is restored";
}

// A pipe would stall the start for good and a folder would be read as a file of absurd size.
TEST_F(DamagedData, SomethingThatIsNoFileIsRefusedAtStartWithoutWaiting) {
    for (const NoFile& row : kNoFiles) {
        SCOPED_TRACE(row.what);
        const fs::path file = root_ / "assets" / row.file;
        const std::string original = readText(file);
        // The name must be free first: mkfifo fails with EEXIST on an existing path, and a folder
        // can't be created where a file stands.
        fs::remove(file);
        if (row.folder)
            fs::create_directory(file);
        else
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        engine::clearDesignerFileCache();
        // Opening a pipe for reading normally blocks until something opens it for writing, and
        // nothing here does. A loader that opened the pipe without checking its type would
        // therefore hang in this call instead of returning a wrong message.
        std::string refusal = startGame();
        // The sound reader names the file by its full path: the copy's folder is left out here.
        if (size_t at = refusal.find((root_ / "assets/").string()); at != std::string::npos)
            refusal.erase(at, (root_ / "assets/").string().size());
        // Has to come before the write: opening the pipe for writing would wait for a reader, and
        // a folder can't be opened as a file. fs::remove deletes a pipe and, as the folder was
        // created empty, the folder too.
        fs::remove(file);
        writeText(file, original);
        engine::clearDesignerFileCache();
        EXPECT_EQ(refusal, row.message);
    }
    EXPECT_EQ(startGame(), "") << "every file is restored";
}

}  // namespace
