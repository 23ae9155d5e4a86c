#include "game/levels/hazard_layout.h"

#include <optional>

namespace game {
namespace {
const char* const kLaneKeys[kLaneCount] = {"lane1", "player", "lane2"};

class PlacementReader {
public:
    PlacementReader(std::string source, const LevelLayout& track) : source_(std::move(source)), track_(track) {}

    [[noreturn]] void fail(const std::string& path, const std::string& message) const {
        throw engine::DataError(source_ + ": " + path, message);
    }
    float number(const engine::Json& v, const std::string& path) const {
        if (!v.is_number()) fail(path, "expected a number, found " + engine::describeJsonType(v));
        return v.get<float>();
    }
    std::string text(const engine::Json& v, const std::string& path) const {
        if (!v.is_string()) fail(path, "expected a string, found " + engine::describeJsonType(v));
        return v.get<std::string>();
    }
    // A distance strictly between the start line and the finish.
    float position(const engine::Json& v, const std::string& path) const {
        float at = number(v, path);
        if (!(at > 0 && at < track_.length()))
            fail(path, "expected a position on the track, between 0 and " + std::to_string(track_.length()));
        return at;
    }
    const engine::Json& list(const engine::Json& v, const std::string& path, size_t minSize, size_t maxSize,
                             const char* shape) const {
        if (!v.is_array() || v.size() < minSize || v.size() > maxSize) fail(path, std::string("expected ") + shape);
        return v;
    }
    template <class Kind, size_t N>
    Kind named(const engine::Json& v, const std::string& path, const std::pair<const char*, Kind> (&names)[N],
               const char* what) const {
        std::string name = text(v, path);
        for (const auto& [key, kind] : names)
            if (name == key) return kind;
        fail(path, "unknown " + std::string(what) + " \"" + name + "\"");
    }

private:
    std::string source_;
    const LevelLayout& track_;
};

constexpr std::pair<const char*, ObstacleKind> kObstacleNames[] = {
    {"breakable", ObstacleKind::Breakable}, {"fire", ObstacleKind::FireHurdle}, {"trap", ObstacleKind::Trap}};
constexpr std::pair<const char*, ShooterAim> kAimNames[] = {
    {"none", ShooterAim::None}, {"player", ShooterAim::Player}, {"lane1", ShooterAim::Lane1}, {"lane2", ShooterAim::Lane2}};
constexpr std::pair<const char*, SceneryKind> kSceneryNames[] = {
    {"billboard", SceneryKind::Billboard}, {"scroller", SceneryKind::Scroller}, {"sign", SceneryKind::Sign}};
constexpr std::pair<const char*, int> kSideNames[] = {{"left", -1}, {"right", 1}};

bool standsOn(ObstacleKind kind, SectionKind section) {
    switch (kind) {
        case ObstacleKind::Breakable: return section == SectionKind::Rubble || section == SectionKind::Police;
        case ObstacleKind::FireHurdle: return section == SectionKind::Fire;
        case ObstacleKind::Trap: return section == SectionKind::Gap;
    }
    return false;
}

const char* whereItStands(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::Breakable: return "a breakable obstacle stands on a rubble or police section";
        case ObstacleKind::FireHurdle: return "a fire hurdle stands on a fire section";
        case ObstacleKind::Trap: return "a trap lies in a gap";
    }
    return "";
}

void readObstacles(const PlacementReader& r, const engine::Json& obstacles, const LevelLayout& track, HazardLayout& out) {
    if (!obstacles.is_object()) r.fail("obstacles", "expected {\"lane1\", \"player\", \"lane2\"}");
    for (auto it = obstacles.begin(); it != obstacles.end(); ++it) {
        int lane = -1;
        for (int i = 0; i < kLaneCount; ++i)
            if (it.key() == kLaneKeys[i]) lane = i;
        if (lane < 0) r.fail("obstacles/" + it.key(), "unknown lane (expected lane1, player or lane2)");
    }
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (!obstacles.contains(kLaneKeys[lane])) continue;
        const std::string path = std::string("obstacles/") + kLaneKeys[lane];
        const auto& list = r.list(obstacles[kLaneKeys[lane]], path, 0, SIZE_MAX, "a list of [kind, position]");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            const auto& entry = r.list(list[i], at, 2, 2, "[kind, position]");
            ObstaclePlan plan;
            plan.kind = r.named(entry[0], at + "/0", kObstacleNames, "obstacle");
            plan.at = r.position(entry[1], at + "/1");
            const SectionPlan* section = sectionOfLaneAt(track.lanes[static_cast<size_t>(lane)], plan.at);
            if (!section || !standsOn(plan.kind, section->kind))
                r.fail(at, std::string(whereItStands(plan.kind)) + "; this one is on " +
                               (section ? sectionKindName(section->kind) : "no section"));
            plan.standsOn = section->kind;
            out.obstacles[static_cast<size_t>(lane)].push_back(plan);
        }
    }
}

void readShooters(const PlacementReader& r, const engine::Json& groups, const LevelLayout& track, HazardLayout& out) {
    r.list(groups, "shooters", 0, SIZE_MAX, "a list of shooter groups");
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::string path = "shooters/" + std::to_string(g);
        const auto& group = groups[g];
        if (!group.is_object()) r.fail(path, "expected {\"zone\", \"fireRate\", and lanes of [position, target]}");
        for (auto it = group.begin(); it != group.end(); ++it) {
            const std::string& key = it.key();
            if (key != "zone" && key != "fireRate" && key != "lane1" && key != "player" && key != "lane2")
                r.fail(path + "/" + key, "unknown key (expected zone, fireRate, lane1, player, lane2)");
        }
        ShooterGroupPlan plan;
        if (!group.contains("zone")) r.fail(path, "missing \"zone\"");
        plan.zone = r.position(group["zone"], path + "/zone");
        if (!group.contains("fireRate")) r.fail(path, "missing \"fireRate\"");
        const auto& rate = r.list(group["fireRate"], path + "/fireRate", 2, 2, "[min, max] seconds");
        plan.minFireRate = r.number(rate[0], path + "/fireRate/0");
        plan.maxFireRate = r.number(rate[1], path + "/fireRate/1");
        if (!(plan.minFireRate > 0 && plan.maxFireRate >= plan.minFireRate))
            r.fail(path + "/fireRate", "expected 0 < min <= max");
        size_t shooters = 0;
        for (int lane = 0; lane < kLaneCount; ++lane) {
            if (!group.contains(kLaneKeys[lane])) continue;
            const std::string lanePath = path + "/" + kLaneKeys[lane];
            const auto& list = r.list(group[kLaneKeys[lane]], lanePath, 0, SIZE_MAX, "a list of [position, target]");
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = lanePath + "/" + std::to_string(i);
                const auto& entry = r.list(list[i], at, 2, 2, "[position, target]");
                ShooterPlan shooter;
                shooter.at = r.position(entry[0], at + "/0");
                if (!(shooter.at > plan.zone)) r.fail(at + "/0", "a shooter stands past its group's zone");
                const SectionPlan* section = sectionOfLaneAt(track.lanes[static_cast<size_t>(lane)], shooter.at);
                if (section && section->kind == SectionKind::Gap) r.fail(at + "/0", "a shooter cannot stand over a gap");
                shooter.aim = r.named(entry[1], at + "/1", kAimNames, "target");
                plan.lanes[static_cast<size_t>(lane)].push_back(shooter);
                ++shooters;
            }
        }
        if (shooters == 0) r.fail(path, "a shooter group needs at least one shooter");
        out.shooters.push_back(plan);
    }
}

void readScenery(const PlacementReader& r, const engine::Json& scenery, HazardLayout& out) {
    r.list(scenery, "scenery", 0, SIZE_MAX, "a list of [kind, position, side]");
    for (size_t i = 0; i < scenery.size(); ++i) {
        const std::string at = "scenery/" + std::to_string(i);
        const auto& entry = r.list(scenery[i], at, 3, 3, "[kind, position, side]");
        SceneryPlan plan;
        plan.kind = r.named(entry[0], at + "/0", kSceneryNames, "scenery");
        plan.at = r.position(entry[1], at + "/1");
        plan.side = r.named(entry[2], at + "/2", kSideNames, "side (expected left or right)");
        out.scenery.push_back(plan);
    }
}
}  // namespace

bool HazardLayout::empty() const {
    for (const auto& lane : obstacles)
        if (!lane.empty()) return false;
    return shooters.empty() && scenery.empty();
}

const SectionPlan* sectionOfLaneAt(const std::vector<SectionPlan>& lane, float at, float* start) {
    float begins = 0;
    for (const SectionPlan& section : lane) {
        if (at >= begins && at < begins + section.length) {
            if (start) *start = begins;
            return &section;
        }
        begins += section.length;
    }
    return nullptr;
}

HazardLayout parseHazardLayout(const engine::Json& data, const LevelLayout& track, const std::string& source) {
    PlacementReader r(source, track);
    HazardLayout layout;
    if (!data.is_object()) return layout;
    if (data.contains("obstacles")) readObstacles(r, data["obstacles"], track, layout);
    if (data.contains("shooters")) readShooters(r, data["shooters"], track, layout);
    if (data.contains("scenery")) readScenery(r, data["scenery"], layout);
    return layout;
}

}  // namespace game
