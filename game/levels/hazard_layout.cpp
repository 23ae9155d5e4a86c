/*
 * Turns the obstacle, shooter and scenery parts of a level's JSON into plans inside a LevelLayout,
 * refusing bad input with a message tied to the place in the file. The three read functions append
 * to layout.hazards and need the layout's lane sections beforehand, because positions are checked
 * against the track length and the section under them. checkHazardRules comes last: it judges what
 * the finished layout lacks, which no single entry can show. The LevelFileReader carries the
 * current path through scoped guards, and the code relies on its fail never returning.
 */
#include "game/levels/hazard_layout.h"

#include <optional>
#include <sstream>

#include "game/levels/level_file_reader.h"
#include "game/levels/level_layout.h"

namespace game {
namespace {
// The order is the lane index used for layout.lanes, the obstacle lists and a group's shooter
// lists, so the player's lane is index 1. Reordering the names would attach hazards to the wrong
// lane.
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
    // Joins the names with commas and puts "or" before the last: four aims give "none, player,
    // lane1 or lane2", two sides give "left or right".
    for (size_t i = 0; i < N; ++i) known += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + names[i].first;
    r.fail("unknown " + std::string(what) + " \"" + name + "\" (expected " + known + ")");
}

// The words here must stay equal to those of whatItStands, which checkHazardRules quotes as text
// to add to the level file.
constexpr std::pair<const char*, ObstacleKind> kObstacleNames[] = {
    {"breakable", ObstacleKind::Breakable}, {"fire", ObstacleKind::FireHurdle}, {"trap", ObstacleKind::Trap}};
constexpr std::pair<const char*, ShooterAim> kAimNames[] = {{"none", ShooterAim::None},
                                                            {"player", ShooterAim::Player},
                                                            {"lane1", ShooterAim::Lane1},
                                                            {"lane2", ShooterAim::Lane2}};
constexpr std::pair<const char*, SceneryKind> kSceneryNames[] = {{"billboard", SceneryKind::Billboard},
                                                                  {"scroller", SceneryKind::Scroller},
                                                                  {"sign", SceneryKind::Sign},
                                                                  {"walker", SceneryKind::Walker}};
constexpr std::pair<const char*, int> kSideNames[] = {{"left", -1}, {"right", 1}};

// A distance strictly between the start line and the finish.
float position(LevelFileReader& r, const engine::Json& v, const LevelLayout& layout) {
    const float length = layout.length();
    float at = r.number(v, 0, length, "a position on the track");
    // The range check above lets both ends through, so they are refused here: on a track of length
    // 100, 0 and 100 fail while 0.5 and 99.5 pass.
    if (!(at > 0 && at < length)) r.fail("a placement stands between the start line and the finish, not on them");
    return at;
}

const char* whatItStands(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::Breakable: return "breakable";
        case ObstacleKind::FireHurdle: return "fire";
        case ObstacleKind::Trap: return "trap";
    }
    return "";
}

// The obstacle a section of `kind` must hold, if any.
std::optional<ObstacleKind> obstacleFor(SectionKind kind) {
    // Must agree with obstacleStandsOn. If this asked for a kind that function refuses on the
    // section, no level with such a section could load: readObstacles would reject the very
    // obstacle checkHazardRules demands.
    switch (kind) {
        case SectionKind::Rubble:
        case SectionKind::Police: return ObstacleKind::Breakable;
        case SectionKind::Fire: return ObstacleKind::FireHurdle;
        case SectionKind::Gap: return ObstacleKind::Trap;
        default: return std::nullopt;
    }
}
}  // namespace

bool obstacleStandsOn(ObstacleKind kind, SectionKind section) {
    switch (kind) {
        case ObstacleKind::Breakable: return section == SectionKind::Rubble || section == SectionKind::Police;
        case ObstacleKind::FireHurdle: return section == SectionKind::Fire;
        case ObstacleKind::Trap: return section == SectionKind::Gap;
    }
    return false;
}

namespace {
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
        // A lane left out is no error at this point; its list simply stays empty. checkHazardRules
        // decides later whether that lane needed something.
        if (!lanes.contains(kLanes[lane])) continue;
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
        // Minimum and maximum are both `width`, so an entry has exactly that many values and the
        // fixed indices given to `part` are always in range.
        r.list(list[i], width, width, values.c_str());
        read(list[i]);
    }
}

// One value of a placement, read with the path at it.
template <class Read>
auto part(LevelFileReader& r, const engine::Json& entry, size_t index, Read read) {
    // The guard has to be a named local: it lives until the read has finished, so a refusal inside
    // `read` still points at this value.
    auto at = r.at(index);
    return read(entry[index]);
}

ShooterGroupPlan readGroup(LevelFileReader& r, const engine::Json& group, const LevelLayout& layout) {
    // Only zone and fireRate are required here. The lane keys are optional to this check, yet
    // checkHazardRules later refuses a group with an empty lane.
    r.object(group, {"zone", "fireRate", "lane1", "player", "lane2"}, {"zone", "fireRate"});
    ShooterGroupPlan plan;
    {
        auto at = r.at("zone");
        // Read before the shooters, since each shooter's position is compared with plan.zone.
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
        // Equal bounds are accepted: [2, 2] passes and [3, 2] fails. The path is back at the whole
        // pair here, as the fault lies in neither value alone.
        if (plan.maxFireRate < plan.minFireRate) r.fail("expected min <= max");
    }
    size_t shooters = 0;
    forEachLane(r, group, [&](size_t lane, const engine::Json& list) {
        forEachPlacement(r, list, "shooters", "[position, target]", 2, [&](const engine::Json& entry) {
            ShooterPlan shooter;
            shooter.at = part(r, entry, 0, [&](const engine::Json& v) {
                const float at = position(r, v, layout);
                if (!(at > plan.zone)) r.fail("a shooter stands past its group's zone");
                // A position beyond the lane's last section yields null and is accepted, unlike in
                // readObstacles, where an obstacle must have a section under it.
                const SectionPlan* section = sectionOfLaneAt(layout.lanes[lane], at);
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

// Walks the lane summing lengths; a section owns its start but not its end. With lengths 10 and
// 20, position 10 is in the second section (`start` becomes 10) and 30 is in none. When nothing
// matches, the result is null and `start` is left untouched. The pointer refers into `lane`, so it
// lasts only while that vector is unchanged.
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
            if (!section || !obstacleStandsOn(plan.kind, section->kind))
                r.fail(std::string(whereItStands(plan.kind)) + "; this one is on " +
                       (section ? sectionKindName(section->kind) : "no section"));
            // Dereferencing is sound only because the check above ends in fail for a null section.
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

void checkHazardRules(LevelFileReader& r, const LevelLayout& layout) {
    static constexpr const char* kLaneNames[kHazardLanes] = {"lane1", "player", "lane2"};
    {
        auto lanes = r.at("lanes");
        for (size_t lane = 0; lane < kHazardLanes; ++lane) {
            auto named = r.at(kLaneNames[lane]);
            float start = 0;
            const auto& sections = layout.lanes[lane];
            for (size_t i = 0; i < sections.size(); ++i) {
                // The same running sum and half-open bounds as sectionOfLaneAt, so both place a
                // boundary position in the same section. For a section from 10 to 30, an obstacle
                // at 10 counts and one at 30 belongs to the next.
                const float end = start + sections[i].length;
                if (auto wanted = obstacleFor(sections[i].kind)) {
                    bool held = false;
                    for (const ObstaclePlan& o : layout.hazards.obstacles[lane])
                        held = held || (o.kind == *wanted && o.at >= start && o.at < end);
                    if (!held) {
                        // A missing obstacle has no place of its own in the file, so the path
                        // names the section that wants it: lanes, then the lane, then the
                        // section's index.
                        auto at = r.at(i);
                        std::ostringstream where;
                        where << "this " << sectionKindName(sections[i].kind) << " section holds no obstacle: add [\""
                              << whatItStands(*wanted) << "\", position] to \"obstacles\" \"" << kLaneNames[lane]
                              << "\", with the position from " << start << " to " << end;
                        r.fail(where.str());
                    }
                }
                start = end;
            }
        }
    }
    for (size_t g = 0; g < layout.hazards.shooters.size(); ++g)
        for (size_t lane = 0; lane < kHazardLanes; ++lane)
            if (layout.hazards.shooters[g].lanes[lane].empty()) {
                auto shooters = r.at("shooters");
                auto group = r.at(g);
                r.fail(std::string("a shooter group has a shooter in each lane; \"") + kLaneNames[lane] + "\" has none");
            }
    size_t billboards = 0;
    // The comparison adds 1 for a billboard and 0 for other scenery; both sides of the road count
    // towards the one total.
    for (const SceneryPlan& s : layout.hazards.scenery) billboards += s.kind == SceneryKind::Billboard;
    if (billboards < kMinBillboards) {
        auto scenery = r.at("scenery");
        r.fail("a level shows at least " + std::to_string(kMinBillboards) + " billboards along the road, found " +
               std::to_string(billboards));
    }
}

}  // namespace game
