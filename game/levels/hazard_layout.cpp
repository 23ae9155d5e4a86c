/*
 * Turns the hazard keys of a level file into plans, checking each value against the track as it is
 * read. The three public readers append to layout.hazards and need layout.lanes filled first,
 * because obstacles and shooters are matched to the section under them. Small helpers do the work:
 * some walk lanes and lists, others check a single name or position. They share one
 * LevelFileReader, which carries the path of the value being read so that a refusal can name it.
 */
#include "game/levels/hazard_layout.h"

#include "game/levels/level_file_reader.h"
#include "game/levels/level_layout.h"

namespace game {
namespace {
// The order fixes the lane index used throughout: 0 is lane1, 1 is the player's and 2 is lane2,
// for the track's lanes and the hazard arrays alike.
const char* const kLanes[kHazardLanes] = {"lane1", "player", "lane2"};
constexpr double kMinFireInterval = 0.1, kMaxFireInterval = 60;  // seconds

// One of `names`; a refusal lists them: unknown side "above" (expected left or right).
template <class Kind, size_t N>
Kind named(LevelFileReader& r, const engine::Json& v, const std::pair<const char*, Kind> (&names)[N],
           const char* what) {
    std::string name = r.text(v);
    for (const auto& [key, kind] : names)
        if (name == key) return kind;
    std::string known;
    // The first name gets no separator, the last gets "or" and those between get a comma, so three
    // names read "breakable, fire or trap".
    for (size_t i = 0; i < N; ++i) known += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + names[i].first;
    r.fail("unknown " + std::string(what) + " \"" + name + "\" (expected " + known + ")");
}

constexpr std::pair<const char*, ObstacleKind> kObstacleNames[] = {
    {"breakable", ObstacleKind::Breakable}, {"fire", ObstacleKind::FireHurdle}, {"trap", ObstacleKind::Trap}};
constexpr std::pair<const char*, ShooterAim> kAimNames[] = {{"none", ShooterAim::None},
                                                            {"player", ShooterAim::Player},
                                                            {"lane1", ShooterAim::Lane1},
                                                            {"lane2", ShooterAim::Lane2}};
constexpr std::pair<const char*, SceneryKind> kSceneryNames[] = {
    {"billboard", SceneryKind::Billboard}, {"scroller", SceneryKind::Scroller}, {"sign", SceneryKind::Sign}};
// Placement multiplies this value into the x offset, so left has to stay negative and right
// positive.
constexpr std::pair<const char*, int> kSideNames[] = {{"left", -1}, {"right", 1}};

// A distance strictly between the start line and the finish.
float position(LevelFileReader& r, const engine::Json& v, const LevelLayout& layout) {
    const float length = layout.length();
    float at = r.number(v, 0, length, "a position on the track");
    // Stricter than the range given to number: both ends are refused. Being a negated test, it
    // also refuses a NaN.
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

// Each of the lane lists present in `lanes` ("lane1", "player", "lane2"), with the path at it.
template <class Read>
void forEachLane(LevelFileReader& r, const engine::Json& lanes, Read read) {
    for (size_t lane = 0; lane < kHazardLanes; ++lane) {
        // Lanes are optional; an absent one is skipped and its list of plans stays empty.
        if (!lanes.contains(kLanes[lane])) continue;
        // Kept in a named variable so that the path segment lasts while read runs; a discarded
        // temporary would end before it.
        auto inLane = r.at(kLanes[lane]);
        read(lane, lanes[kLanes[lane]]);
    }
}

// A list of placements, each written as a list of `width` values of the given shape
// ("[kind, position]"); `read` gets each entry with the path at it.
template <class Read>
void forEachPlacement(LevelFileReader& r, const engine::Json& list, const char* what, const char* shape, size_t width,
                      Read read) {
    r.list(list, 0, kMaxPlacements, (std::string(what) + " (" + shape + ")").c_str());
    const std::string values = std::string("values (") + shape + ")";
    for (size_t i = 0; i < list.size(); ++i) {
        auto entry = r.at(i);
        // The exact width is checked before read sees the entry, so callers can index its values
        // without testing the size.
        r.list(list[i], width, width, values.c_str());
        read(list[i]);
    }
}

// One value of a placement, read with the path at it.
template <class Read>
auto part(LevelFileReader& r, const engine::Json& entry, size_t index, Read read) {
    auto at = r.at(index);
    return read(entry[index]);
}

// The zone is read before the lanes because each shooter's position is compared with it.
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
        auto seconds = [&](const engine::Json& v) {
            return r.number(v, kMinFireInterval, kMaxFireInterval, "seconds");
        };
        plan.minFireRate = part(r, rate, 0, seconds);
        plan.maxFireRate = part(r, rate, 1, seconds);
        // Equal bounds pass: [2, 2] is accepted, while [2.2, 1.2] is refused.
        if (plan.maxFireRate < plan.minFireRate) r.fail("expected min <= max");
    }
    // Counted across the lanes together, so a lane may be absent or empty as long as another holds
    // a shooter.
    size_t shooters = 0;
    forEachLane(r, group, [&](size_t lane, const engine::Json& list) {
        forEachPlacement(r, list, "shooters", "[position, target]", 2, [&](const engine::Json& entry) {
            ShooterPlan shooter;
            shooter.at = part(r, entry, 0, [&](const engine::Json& v) {
                const float at = position(r, v, layout);
                // Strictly past: with the zone at 300, a shooter at 300 is refused and one at 322
                // passes. Placement subtracts the zone, so the offset it gets is positive.
                if (!(at > plan.zone)) r.fail("a shooter stands past its group's zone");
                const SectionPlan* section = sectionOfLaneAt(layout.lanes[lane], at);
                // Only a gap is refused here; unlike an obstacle, a shooter may also stand where
                // its lane has no section.
                if (section && section->kind == SectionKind::Gap) r.fail("a shooter cannot stand over a gap");
                return at;
            });
            shooter.aim = part(r, entry, 1, [&](const engine::Json& v) { return named(r, v, kAimNames, "target"); });
            plan.lanes[lane].push_back(shooter);
            ++shooters;
        });
    });
    if (shooters == 0) r.fail("a shooter group needs at least one shooter");
    return plan;
}
}  // namespace

// Adds up section lengths until one spans the position. A section includes its start but not its
// end: with lengths 100 and 50, position 100 falls in the second, which begins at 100, and 150
// falls in none. On a miss start is left untouched, so callers must not read it when the result is
// null.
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
    forEachLane(r, v, [&](size_t lane, const engine::Json& list) {
        forEachPlacement(r, list, "obstacles", "[kind, position]", 2, [&](const engine::Json& entry) {
            ObstaclePlan plan;
            plan.kind =
                part(r, entry, 0, [&](const engine::Json& kind) { return named(r, kind, kObstacleNames, "obstacle"); });
            plan.at = part(r, entry, 1, [&](const engine::Json& at) { return position(r, at, layout); });
            const SectionPlan* section = sectionOfLaneAt(layout.lanes[lane], plan.at);
            // The null test has to come first, since a lane may have no section at this distance;
            // the message then says "no section".
            if (!section || !standsOn(plan.kind, section->kind))
                r.fail(std::string(whereItStands(plan.kind)) + "; this one is on " +
                       (section ? sectionKindName(section->kind) : "no section"));
            // Recorded so that placement can choose between the two breakable models without
            // looking the section up again.
            plan.standsOn = section->kind;
            layout.hazards.obstacles[lane].push_back(plan);
        });
    });
}

void readShooters(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    r.list(v, 0, kMaxPlacements, "shooter groups");
    for (size_t g = 0; g < v.size(); ++g) {
        auto at = r.at(g);
        layout.hazards.shooters.push_back(readGroup(r, v[g], layout));
    }
}

// Scenery stands beside the road, so its position is checked against the track's ends but not
// against any section.
void readScenery(LevelFileReader& r, const engine::Json& v, LevelLayout& layout) {
    forEachPlacement(r, v, "scenery", "[kind, position, side]", 3, [&](const engine::Json& entry) {
        SceneryPlan plan;
        plan.kind =
            part(r, entry, 0, [&](const engine::Json& kind) { return named(r, kind, kSceneryNames, "scenery"); });
        plan.at = part(r, entry, 1, [&](const engine::Json& at) { return position(r, at, layout); });
        plan.side = part(r, entry, 2, [&](const engine::Json& side) { return named(r, side, kSideNames, "side"); });
        layout.hazards.scenery.push_back(plan);
    });
}

}  // namespace game
