#include "game/levels/hazard_layout.h"

#include "game/levels/level_file_reader.h"
#include "game/levels/level_layout.h"

namespace game {
namespace {
const char* const kLanes[kLaneCount] = {"lane1", "player", "lane2"};
constexpr double kMinFireInterval = 0.1, kMaxFireInterval = 60;  // seconds

template <class Kind, size_t N>
Kind named(LevelFileReader& r, const engine::Json& v, const std::pair<const char*, Kind> (&names)[N],
           const char* what) {
    std::string name = r.text(v);
    for (const auto& [key, kind] : names)
        if (name == key) return kind;
    r.fail("unknown " + std::string(what) + " \"" + name + "\"");
}

constexpr std::pair<const char*, ObstacleKind> kObstacleNames[] = {
    {"breakable", ObstacleKind::Breakable}, {"fire", ObstacleKind::FireHurdle}, {"trap", ObstacleKind::Trap}};
constexpr std::pair<const char*, ShooterAim> kAimNames[] = {{"none", ShooterAim::None},
                                                            {"player", ShooterAim::Player},
                                                            {"lane1", ShooterAim::Lane1},
                                                            {"lane2", ShooterAim::Lane2}};
constexpr std::pair<const char*, SceneryKind> kSceneryNames[] = {
    {"billboard", SceneryKind::Billboard}, {"scroller", SceneryKind::Scroller}, {"sign", SceneryKind::Sign}};
constexpr std::pair<const char*, int> kSideNames[] = {{"left", -1}, {"right", 1}};

// A distance strictly between the start line and the finish.
float position(LevelFileReader& r, const engine::Json& v, const LevelLayout& layout) {
    const float length = layout.length();
    float at = r.number(v, 0, length, "a position on the track");
    if (!(at > 0 && at < length)) r.fail("a placement stands between the start line and the finish, not on them");
    return at;
}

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

ShooterGroupPlan readGroup(LevelFileReader& r, const engine::Json& group, const LevelLayout& layout) {
    r.object(group, {"zone", "fireRate", "lane1", "player", "lane2"}, {"zone", "fireRate"});
    ShooterGroupPlan plan;
    {
        auto at = r.at("zone");
        plan.zone = position(r, group["zone"], layout);
    }
    {
        auto at = r.at("fireRate");
        const auto& rate = group["fireRate"];
        r.list(rate, 2, 2, "seconds ([min, max])");
        {
            auto low = r.at(0);
            plan.minFireRate = r.number(rate[0], kMinFireInterval, kMaxFireInterval, "seconds");
        }
        {
            auto high = r.at(1);
            plan.maxFireRate = r.number(rate[1], kMinFireInterval, kMaxFireInterval, "seconds");
        }
        if (plan.maxFireRate < plan.minFireRate) r.fail("expected min <= max");
    }
    size_t shooters = 0;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (!group.contains(kLanes[lane])) continue;
        auto inLane = r.at(kLanes[lane]);
        const auto& list = group[kLanes[lane]];
        r.list(list, 0, kMaxPlacements, "shooters ([position, target])");
        for (size_t i = 0; i < list.size(); ++i) {
            auto entry = r.at(i);
            r.list(list[i], 2, 2, "values ([position, target])");
            ShooterPlan shooter;
            {
                auto first = r.at(0);
                shooter.at = position(r, list[i][0], layout);
                if (!(shooter.at > plan.zone)) r.fail("a shooter stands past its group's zone");
                const SectionPlan* section = sectionOfLaneAt(layout.lanes[static_cast<size_t>(lane)], shooter.at);
                if (section && section->kind == SectionKind::Gap) r.fail("a shooter cannot stand over a gap");
            }
            {
                auto second = r.at(1);
                shooter.aim = named(r, list[i][1], kAimNames, "target");
            }
            plan.lanes[static_cast<size_t>(lane)].push_back(shooter);
            ++shooters;
        }
    }
    if (shooters == 0) r.fail("a shooter group needs at least one shooter");
    return plan;
}
}  // namespace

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

void readObstacles(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    r.object(v, {"lane1", "player", "lane2"}, {});
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (!v.contains(kLanes[lane])) continue;
        auto inLane = r.at(kLanes[lane]);
        const auto& list = v[kLanes[lane]];
        r.list(list, 0, kMaxPlacements, "obstacles ([kind, position])");
        for (size_t i = 0; i < list.size(); ++i) {
            auto entry = r.at(i);
            r.list(list[i], 2, 2, "values ([kind, position])");
            ObstaclePlan plan;
            {
                auto first = r.at(0);
                plan.kind = named(r, list[i][0], kObstacleNames, "obstacle");
            }
            {
                auto second = r.at(1);
                plan.at = position(r, list[i][1], layout);
            }
            const SectionPlan* section = sectionOfLaneAt(layout.lanes[static_cast<size_t>(lane)], plan.at);
            if (!section || !standsOn(plan.kind, section->kind))
                r.fail(std::string(whereItStands(plan.kind)) + "; this one is on " +
                       (section ? sectionKindName(section->kind) : "no section"));
            plan.standsOn = section->kind;
            layout.hazards.obstacles[static_cast<size_t>(lane)].push_back(plan);
        }
    }
}

void readShooters(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    r.list(v, 0, kMaxPlacements, "shooter groups");
    for (size_t g = 0; g < v.size(); ++g) {
        auto at = r.at(g);
        layout.hazards.shooters.push_back(readGroup(r, v[g], layout));
    }
}

void readScenery(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    r.list(v, 0, kMaxPlacements, "scenery ([kind, position, side])");
    for (size_t i = 0; i < v.size(); ++i) {
        auto at = r.at(i);
        r.list(v[i], 3, 3, "values ([kind, position, side])");
        SceneryPlan plan;
        {
            auto first = r.at(0);
            plan.kind = named(r, v[i][0], kSceneryNames, "scenery");
        }
        {
            auto second = r.at(1);
            plan.at = position(r, v[i][1], layout);
        }
        {
            auto third = r.at(2);
            plan.side = named(r, v[i][2], kSideNames, "side (expected left or right)");
        }
        layout.hazards.scenery.push_back(plan);
    }
}

}  // namespace game
