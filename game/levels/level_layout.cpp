#include "game/levels/level_layout.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
struct KindEntry {
    SectionKind kind;
    const char* name;
    VehicleType form;
};
constexpr KindEntry kKinds[] = {
    {SectionKind::Road, "road", VehicleType::Car},
    {SectionKind::Water, "water", VehicleType::Boat},
    {SectionKind::River, "river", VehicleType::Boat},
    {SectionKind::BikeTrack, "bike", VehicleType::Bike},
    {SectionKind::Snow, "snow", VehicleType::Snowblower},
    {SectionKind::Air, "air", VehicleType::Airplan},
    {SectionKind::Fire, "fire", VehicleType::Firebrigade},
    {SectionKind::Police, "police", VehicleType::Policevan},
    {SectionKind::Rubble, "rubble", VehicleType::Tank},
    {SectionKind::Gap, "gap", VehicleType::Airplan},
};

const KindEntry& entryOf(SectionKind kind) {
    for (const auto& e : kKinds)
        if (e.kind == kind) return e;
    return kKinds[0];
}

std::optional<VehicleType> formNamed(const std::string& name) {
    const auto& names = engine::EnumNames<VehicleType>::names();
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i] == name) return static_cast<VehicleType>(i);
    return std::nullopt;
}

std::string formName(VehicleType form) {
    return engine::EnumNames<VehicleType>::names()[static_cast<size_t>(form)];
}

class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void fail(const std::string& path, const std::string& message) const {
        throw engine::DataError(source_ + ": " + path, message);
    }
    const engine::Json& member(const engine::Json& object, const char* key, const std::string& path) const {
        if (!object.contains(key)) fail(path, std::string("missing \"") + key + "\"");
        return object[key];
    }
    float number(const engine::Json& v, const std::string& path) const {
        if (!v.is_number()) fail(path, "expected a number, found " + engine::describeJsonType(v));
        return v.get<float>();
    }
    std::string text(const engine::Json& v, const std::string& path) const {
        if (!v.is_string()) fail(path, "expected a string, found " + engine::describeJsonType(v));
        return v.get<std::string>();
    }
    VehicleType form(const engine::Json& v, const std::string& path) const {
        auto found = formNamed(text(v, path));
        if (!found) fail(path, "\"" + v.get<std::string>() + "\" is not a racer form");
        return *found;
    }

private:
    std::string source_;
};

std::vector<SectionPlan> readLane(const Reader& r, const engine::Json& lane, const std::string& path) {
    if (!lane.is_array() || lane.empty()) r.fail(path, "expected a non-empty list of [kind, length]");
    std::vector<SectionPlan> sections;
    for (size_t i = 0; i < lane.size(); ++i) {
        std::string at = path + "/" + std::to_string(i);
        const auto& s = lane[i];
        if (!s.is_array() || s.size() != 2) r.fail(at, "expected [kind, length]");
        auto kind = sectionKindNamed(r.text(s[0], at + "/0"));
        if (!kind) r.fail(at + "/0", "unknown section kind \"" + s[0].get<std::string>() + "\"");
        float length = r.number(s[1], at + "/1");
        if (!(length > 0)) r.fail(at + "/1", "a section needs a positive length");
        sections.push_back({*kind, length});
    }
    if (sections.front().kind != SectionKind::Road) r.fail(path + "/0", "a lane starts on a road: every race starts in the car");
    return sections;
}

BuildingPlan readBuilding(const Reader& r, const engine::Json& b, float trackLength) {
    if (!b.is_object()) r.fail("building", "expected {\"template\", \"at\"}");
    BuildingPlan plan;
    plan.templateName = r.text(r.member(b, "template", "building"), "building/template");
    const bool plainName = !plan.templateName.empty() &&
                           std::all_of(plan.templateName.begin(), plan.templateName.end(), [](char c) {
                               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                           });
    if (!plainName) r.fail("building/template", "a template name is lower-case letters, digits and _");
    const auto& at = r.member(b, "at", "building");
    if (!at.is_array() || at.size() != 2) r.fail("building/at", "expected [x, z]");
    plan.x = r.number(at[0], "building/at/0");
    plan.z = r.number(at[1], "building/at/1");
    if (!std::isfinite(plan.x) || std::fabs(plan.x) < kBuildingMinOffset)
        r.fail("building/at/0", "a building stands beside the track: |x| must be at least " +
                                    std::to_string(static_cast<int>(kBuildingMinOffset)));
    if (!std::isfinite(plan.z) || plan.z < 0 || plan.z > trackLength)
        r.fail("building/at/1", "a building stands between the start (0) and the finish (" +
                                    std::to_string(static_cast<int>(trackLength)) + ")");
    return plan;
}

float laneLength(const std::vector<SectionPlan>& lane) {
    float total = 0;
    for (const auto& s : lane) total += s.length;
    return total;
}
}  // namespace

const char* sectionKindName(SectionKind kind) { return entryOf(kind).name; }

std::optional<SectionKind> sectionKindNamed(const std::string& name) {
    for (const auto& e : kKinds)
        if (name == e.name) return e.kind;
    return std::nullopt;
}

VehicleType formOfKind(SectionKind kind) { return entryOf(kind).form; }

std::string sectionTemplatePath(SectionKind kind) {
    return std::string("templates/sections/") + sectionKindName(kind) + ".json";
}

std::string buildingTemplatePath(const std::string& name) { return "templates/buildings/" + name + ".json"; }

float LevelLayout::length() const { return laneLength(lanes[kPlayerLane]); }

LevelLayout parseLevelLayout(const engine::Json& data, const std::string& source) {
    Reader r(source);
    if (!data.is_object()) r.fail("", "expected an object");
    LevelLayout layout;

    const auto& delay = r.member(data, "difficultyDelay", "");
    if (!delay.is_array() || delay.size() != 2) r.fail("difficultyDelay", "expected [min, max] seconds");
    layout.minDelay = r.number(delay[0], "difficultyDelay/0");
    layout.maxDelay = r.number(delay[1], "difficultyDelay/1");
    if (layout.minDelay < 0 || layout.maxDelay < layout.minDelay)
        r.fail("difficultyDelay", "expected 0 <= min <= max");

    const auto& colours = r.member(data, "colours", "");
    if (!colours.is_object()) r.fail("colours", "expected an object of colour strings");
    auto colour = [&](const char* key) {
        std::string value = r.text(r.member(colours, key, "colours"), std::string("colours/") + key);
        if (value.empty()) r.fail(std::string("colours/") + key, "empty colour");
        return value;
    };
    layout.roadColour = colour("road");
    layout.roadBorderColour = colour("roadBorder");
    layout.waterColour = colour("water");
    layout.waterBorderColour = colour("waterBorder");
    layout.bikeTrackColour = colour("bikeTrack");

    const auto& buttons = r.member(data, "buttons", "");
    if (!buttons.is_array()) r.fail("buttons", "expected a list of forms");
    for (size_t i = 0; i < buttons.size(); ++i) {
        VehicleType form = r.form(buttons[i], "buttons/" + std::to_string(i));
        if (std::find(layout.buttons.begin(), layout.buttons.end(), form) != layout.buttons.end())
            r.fail("buttons/" + std::to_string(i), "the button " + formName(form) + " is listed twice");
        layout.buttons.push_back(form);
    }
    auto hasButton = [&](VehicleType form) {
        return std::find(layout.buttons.begin(), layout.buttons.end(), form) != layout.buttons.end();
    };
    if (!hasButton(VehicleType::Car)) r.fail("buttons", "the car's button is needed: every race starts in the car");

    const auto& lanes = r.member(data, "lanes", "");
    if (!lanes.is_object()) r.fail("lanes", "expected {\"lane1\", \"player\", \"lane2\"}");
    const char* laneKeys[kLaneCount] = {"lane1", "player", "lane2"};
    for (int i = 0; i < kLaneCount; ++i)
        layout.lanes[i] = readLane(r, r.member(lanes, laneKeys[i], "lanes"), std::string("lanes/") + laneKeys[i]);
    for (int i = 0; i < kLaneCount; ++i) {
        if (std::fabs(laneLength(layout.lanes[i]) - layout.length()) > 0.01f)
            r.fail(std::string("lanes/") + laneKeys[i], "every lane must end at the finish: this one is " +
                                                            std::to_string(laneLength(layout.lanes[i])) +
                                                            " long, the player's " + std::to_string(layout.length()));
        for (size_t s = 0; s < layout.lanes[i].size(); ++s) {
            VehicleType wanted = formOfKind(layout.lanes[i][s].kind);
            if (!hasButton(wanted))
                r.fail(std::string("lanes/") + laneKeys[i] + "/" + std::to_string(s),
                       "this section wants the " + formName(wanted) + ", which has no button in \"buttons\"");
        }
    }

    if (data.contains("tutorials")) {
        const auto& tutorials = data["tutorials"];
        if (!tutorials.is_array()) r.fail("tutorials", "expected a list");
        for (size_t i = 0; i < tutorials.size(); ++i) {
            std::string at = "tutorials/" + std::to_string(i);
            const auto& t = tutorials[i];
            if (!t.is_object()) r.fail(at, "expected {\"form\", \"text\", \"hint\"}");
            TutorialPlan plan;
            plan.form = r.form(r.member(t, "form", at), at + "/form");
            plan.text = r.text(r.member(t, "text", at), at + "/text");
            if (t.contains("hint")) plan.hint = r.text(t["hint"], at + "/hint");
            if (!hasButton(plan.form)) r.fail(at + "/form", "no button for " + formName(plan.form));
            layout.tutorials.push_back(plan);
        }
    }
    if (data.contains("building")) layout.building = readBuilding(r, data["building"], layout.length());
    return layout;
}

}  // namespace game
