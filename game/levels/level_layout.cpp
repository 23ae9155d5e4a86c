/*
 * Turns the parsed JSON of one level into a LevelLayout, and holds the table that ties each
 * section kind to its file name and racer form. parseLevelLayout refuses unknown keys, runs one
 * reader per key in the order of kLevelKeys, then runs the checks that compare keys with one
 * another. Readers judge only what they can see at that moment, such as ranges, names and repeats,
 * and store the result in the shared layout. A failed check leaves at once, so a returned layout
 * has passed them all.
 */
#include "game/levels/level_layout.h"

#include <algorithm>
#include <cmath>

#include "game/levels/level_file_reader.h"

namespace game {
namespace {
// One row gives a section kind the word files use for it and the form it wants.
struct KindEntry {
    SectionKind kind;
    const char* name;
    VehicleType form;
};
// Forms repeat, with water and river both wanting the boat and air and gap both the plane, so a
// form does not lead back to one kind. Names must stay unique, because the lookup by name takes
// the first match.
constexpr KindEntry kKinds[] = {
    {SectionKind::Road, "road", VehicleType::Car},         {SectionKind::Water, "water", VehicleType::Boat},
    {SectionKind::River, "river", VehicleType::Boat},      {SectionKind::BikeTrack, "bike", VehicleType::Bike},
    {SectionKind::Snow, "snow", VehicleType::Snowblower},  {SectionKind::Air, "air", VehicleType::Airplan},
    {SectionKind::Fire, "fire", VehicleType::Firebrigade}, {SectionKind::Police, "police", VehicleType::Policevan},
    {SectionKind::Rubble, "rubble", VehicleType::Tank},    {SectionKind::Gap, "gap", VehicleType::Airplan},
};

const KindEntry& entryOf(SectionKind kind) {
    for (const auto& e : kKinds)
        if (e.kind == kind) return e;
    // A kind with no row is treated as a road, so a new kind needs its row here to get its own
    // name and form.
    return kKinds[0];
}

// Lane lengths are summed in double, so a thousand sections do not drift apart by rounding.
double laneLength(const std::vector<SectionPlan>& lane) {
    double total = 0;
    for (const auto& s : lane) total += s.length;
    return total;
}

// A key's index here is the lane's index in layout.lanes.
const char* const kLaneKeys[kLaneCount] = {"lane1", "player", "lane2"};

// ---- One reader per key of the file ------------------------------------------------------------

void readDelay(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    // Equal limits of 2 mean exactly two entries, so v[0] and v[1] below exist.
    r.list(v, 2, 2, "delays ([min, max] seconds)");
    {
        auto at = r.at(0);
        layout.minDelay = r.number(v[0], 0, kMaxDelaySeconds, "seconds");
    }
    {
        auto at = r.at(1);
        layout.maxDelay = r.number(v[1], 0, kMaxDelaySeconds, "seconds");
    }
    // Equal delays such as [2, 2] pass. The inner scopes have closed by now, so the message points
    // at the pair and not at one number.
    if (layout.maxDelay < layout.minDelay) r.fail("expected 0 <= min <= max");
}

void readColours(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    struct Colour {
        const char* key;
        std::string LevelLayout::*field;
    };
    static const Colour kColours[] = {
        {"road", &LevelLayout::roadColour},           {"roadBorder", &LevelLayout::roadBorderColour},
        {"water", &LevelLayout::waterColour},         {"waterBorder", &LevelLayout::waterBorderColour},
        {"bikeTrack", &LevelLayout::bikeTrackColour},
    };
    // All five colours are required, which is what lets the loop index v by key without asking. A
    // colour added to the table must be added to both of these lists too.
    r.object(v, {"road", "roadBorder", "water", "waterBorder", "bikeTrack"},
             {"road", "roadBorder", "water", "waterBorder", "bikeTrack"});
    for (const Colour& c : kColours) {
        auto at = r.at(c.key);
        // The member pointer chooses which string of the layout receives the text; it is stored as
        // written once it parses as a colour.
        layout.*c.field = r.colour(v[c.key]);
    }
}

void readButtons(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    // One fewer than the number of vehicle types, since r.form never returns the first of them and
    // repeats are refused.
    r.list(v, 1, kVehicleTypeCount - 1, "racer forms");
    for (size_t i = 0; i < v.size(); ++i) {
        auto at = r.at(i);
        VehicleType form = r.form(v[i]);
        if (std::find(layout.buttons.begin(), layout.buttons.end(), form) != layout.buttons.end())
            r.fail("the button " + formName(form) + " is listed twice");
        layout.buttons.push_back(form);
    }
}

// An empty list is fine. Whether a tutorial's form has a button is left to checkTutorials, so this
// reader does not depend on the buttons.
void readTutorials(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    r.list(v, 0, kVehicleTypeCount - 1, "tutorials");
    for (size_t i = 0; i < v.size(); ++i) {
        auto at = r.at(i);
        const engine::Json& t = v[i];
        r.object(t, {"form", "text", "hint"}, {"form", "text"});
        TutorialPlan plan;
        {
            auto inside = r.at("form");
            plan.form = r.form(t["form"]);
        }
        {
            auto inside = r.at("text");
            plan.text = r.text(t["text"]);
        }
        // A tutorial without a hint keeps the default one of TutorialPlan.
        if (t.contains("hint")) {
            auto inside = r.at("hint");
            plan.hint = r.text(t["hint"]);
        }
        layout.tutorials.push_back(std::move(plan));
    }
}

std::vector<SectionPlan> readLane(LevelFileReader& r, const engine::Json& lane) {
    // At least one section is demanded here, and checkAcross relies on it when it takes the front
    // of each lane.
    r.list(lane, 1, kMaxSectionsPerLane, "sections ([kind, length])");
    std::vector<SectionPlan> sections;
    sections.reserve(lane.size());
    for (size_t i = 0; i < lane.size(); ++i) {
        auto at = r.at(i);
        const auto& s = lane[i];
        // Tested before either element is touched: ["water", 40] passes, while ["water"] is
        // refused as a whole entry.
        if (!s.is_array() || s.size() != 2) r.fail("expected [kind, length]");
        SectionPlan plan;
        {
            auto inside = r.at(0);
            std::string name = r.text(s[0]);
            auto kind = sectionKindNamed(name);
            // The message lists the known kinds from the same table the lookup uses, so the two
            // cannot differ.
            if (!kind) r.fail("unknown section kind \"" + name + "\"; the kinds are " + sectionKindList());
            plan.kind = *kind;
        }
        {
            auto inside = r.at(1);
            plan.length = r.number(s[1], kMinSectionLength, kMaxSectionLength, "a length in world units");
        }
        sections.push_back(plan);
    }
    return sections;
}

void readLanes(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    r.object(v, {"lane1", "player", "lane2"}, {"lane1", "player", "lane2"});
    for (int i = 0; i < kLaneCount; ++i) {
        auto at = r.at(kLaneKeys[i]);
        layout.lanes[i] = readLane(r, v[kLaneKeys[i]]);
    }
}

// "building": {"template": "tower_small", "at": [x, z]}; where it stands along the track is
// checked across keys, once the track's length is known.
void readBuilding(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    r.object(v, {"template", "at"}, {"template", "at"});
    BuildingPlan plan;
    {
        auto at = r.at("template");
        plan.templateName = r.text(v["template"]);
        // The name becomes part of a path in buildingTemplatePath, so slashes and dots are kept
        // out: "tower_small" passes, "../tower" does not.
        const bool plainName =
            !plan.templateName.empty() && std::all_of(plan.templateName.begin(), plan.templateName.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
            });
        if (!plainName) r.fail("a building template is named by lower-case letters, digits and _");
    }
    auto at = r.at("at");
    r.list(v["at"], 2, 2, "coordinates ([x, z])");
    {
        auto x = r.at(0);
        plan.x = r.number(v["at"][0], -kBuildingMaxOffset, kBuildingMaxOffset, "world units");
        // The range above allows either side of the track; this removes the strip in the middle.
        // The absolute value makes the rule the same on the left and the right.
        if (std::fabs(plan.x) < kBuildingMinOffset)
            r.fail("a building stands beside the track: x must be at least " +
                   std::to_string(static_cast<int>(kBuildingMinOffset)) + " from the middle");
    }
    {
        auto z = r.at(1);
        // Only a wide limit, the longest track the format allows; the real one is the player's
        // lane, compared in checkBuilding.
        plan.z = r.number(v["at"][1], 0, kMaxSectionLength * kMaxSectionsPerLane, "world units");
    }
    layout.building = plan;
}

void checkBuilding(LevelFileReader& r, const LevelLayout& layout) {
    // No building is fine, and so is one exactly at the finish.
    if (!layout.building || layout.building->z <= layout.length()) return;
    // The three scopes rebuild the path /building/at/1, because those of readBuilding closed long
    // before. They need names: an unnamed scope would end at its own semicolon and be gone from
    // the message.
    auto building = r.at("building");
    auto at = r.at("at");
    auto z = r.at(1);
    r.fail("a building stands between the start (0) and the finish (" +
           std::to_string(static_cast<long long>(layout.length())) + ")");
}

// ---- The keys of a level file ------------------------------------------------------------------
// To add a key: a field in LevelLayout, a reader above that fills it, and a row here. Checks that
// need several keys go in checkAcross below.
struct LevelKey {
    const char* name;
    bool required;
    void (*read)(LevelFileReader&, const engine::Json&, LevelLayout&);
};
// Keys are read in the order of these rows, whatever order the file has them in.
constexpr LevelKey kLevelKeys[] = {
    {"difficultyDelay", true, readDelay},
    {"colours", true, readColours},
    {"buttons", true, readButtons},
    {"tutorials", false, readTutorials},
    {"lanes", true, readLanes},
    {"building", false, readBuilding},
    // Placements along the track: read after the lanes they stand on (hazard_layout.h).
    {"obstacles", false, readObstacles},
    {"shooters", false, readShooters},
    {"scenery", false, readScenery},
};

// Every race starts in the car and all lanes share one finish; these rules need buttons and lanes
// together, so they wait until both are read.
void checkAcross(LevelFileReader& r, const LevelLayout& layout) {
    auto hasButton = [&](VehicleType form) {
        return std::find(layout.buttons.begin(), layout.buttons.end(), form) != layout.buttons.end();
    };
    {
        // The braces close this scope before "lanes" opens; otherwise the lane messages would
        // carry a path under "buttons".
        auto at = r.at("buttons");
        if (!hasButton(VehicleType::Car)) r.fail("the car's button is needed: every race starts in the car");
    }
    auto lanes = r.at("lanes");
    // The player's lane is the measure for the other two.
    const double length = laneLength(layout.lanes[kPlayerLane]);
    if (length < kMinTrackLength) {
        auto player = r.at("player");
        r.fail("the track is " + std::to_string(length) + " long: a race needs at least " +
               std::to_string(kMinTrackLength));
    }
    for (int i = 0; i < kLaneCount; ++i) {
        auto lane = r.at(kLaneKeys[i]);
        const auto& sections = layout.lanes[i];
        if (sections.front().kind != SectionKind::Road) {
            auto first = r.at(0);
            r.fail("a lane starts on a road: every race starts in the car");
        }
        const double own = laneLength(sections);
        // Lengths are stored as floats and need not add up exactly. Against a player's lane of
        // 500, one of 500.004 passes and one of 500.02 is refused.
        if (std::fabs(own - length) > 0.01)
            r.fail("every lane must end at the finish: this one is " + std::to_string(own) + " long, the player's " +
                   std::to_string(length));
        for (size_t s = 0; s < sections.size(); ++s) {
            // A lane with a gap needs the plane's button just as one with an air section does,
            // since both rows name the same form.
            VehicleType wanted = formOfKind(sections[s].kind);
            if (!hasButton(wanted)) {
                auto section = r.at(s);
                r.fail("this section wants the " + formName(wanted) + ", which has no button in \"buttons\"");
            }
        }
    }
}

void checkTutorials(LevelFileReader& r, const LevelLayout& layout) {
    // With no tutorials in the file the loop has nothing to do and the scope closes unused.
    auto at = r.at("tutorials");
    for (size_t i = 0; i < layout.tutorials.size(); ++i) {
        VehicleType form = layout.tutorials[i].form;
        if (std::find(layout.buttons.begin(), layout.buttons.end(), form) == layout.buttons.end()) {
            auto entry = r.at(i);
            auto inside = r.at("form");
            r.fail("no button for " + formName(form));
        }
    }
}
}  // namespace

const char* sectionKindName(SectionKind kind) { return entryOf(kind).name; }

// Exact match, case included; an unknown name gives nullopt and leaves the message to the caller.
std::optional<SectionKind> sectionKindNamed(const std::string& name) {
    for (const auto& e : kKinds)
        if (name == e.name) return e.kind;
    return std::nullopt;
}

std::string sectionKindList() {
    std::string list;
    for (const auto& e : kKinds) list += (list.empty() ? "" : ", ") + std::string(e.name);
    return list;
}

VehicleType formOfKind(SectionKind kind) { return entryOf(kind).form; }

// Built from the name in the table and not from the enumerator: SectionKind::BikeTrack gives
// "templates/sections/bike.json". Changing a name there therefore changes both the word in level
// files and the template looked for.
std::string sectionTemplatePath(SectionKind kind) {
    return std::string("templates/sections/") + sectionKindName(kind) + ".json";
}

std::string buildingTemplatePath(const std::string& name) { return "templates/buildings/" + name + ".json"; }

// Summed in double and narrowed once at the end. The length is the player's lane alone, which
// checkAcross makes good for all three.
float LevelLayout::length() const { return static_cast<float>(laneLength(lanes[kPlayerLane])); }

LevelLayout parseLevelLayout(const engine::Json& data, const std::string& source) {
    LevelFileReader r(source);
    LevelLayout layout;
    // Done by hand because r.object takes fixed lists of keys, while the keys of a level live in
    // kLevelKeys.
    if (!data.is_object()) r.fail("a level file is an object, found " + engine::describeJsonType(data));
    for (const auto& [key, value] : data.items()) {
        bool known = false;
        // Unknown keys are refused before anything is read, so a misspelt required key is named as
        // it stands in the file and not as missing.
        for (const LevelKey& k : kLevelKeys) known = known || key == k.name;
        if (!known) {
            auto at = r.at(key);
            r.fail("unknown key \"" + key + "\"");
        }
    }
    // Walks the table and not the file, which gives the readers their order; an absent optional
    // key leaves its field at the default.
    for (const LevelKey& k : kLevelKeys) {
        if (!data.contains(k.name)) {
            if (k.required) r.fail(std::string("missing \"") + k.name + "\"");
            continue;
        }
        auto at = r.at(k.name);
        k.read(r, data[k.name], layout);
    }
    // These come after the last reader because each compares several keys. checkAcross goes first,
    // so the others see lanes that already agree in length.
    checkAcross(r, layout);
    checkTutorials(r, layout);
    checkBuilding(r, layout);
    checkHazardRules(r, layout);
    return layout;
}

}  // namespace game
