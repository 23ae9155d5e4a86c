// What stands on and beside a level's track, read from the same level file as the sections
// (assets/levels/level_NN.json) as three optional keys of its table (level_layout.cpp):
//
//   "obstacles": {"lane1":  [["breakable", 150], ["fire", 262]],
//                 "player": [["breakable", 152], ["trap", 410]],
//                 "lane2":  [["fire", 266]]},
//   "shooters":  [{"zone": 300, "fireRate": [1.2, 2.2],
//                  "lane1": [[322, "lane1"]], "player": [[330, "player"]], "lane2": [[326, "none"]]}],
//   "scenery":   [["billboard", 40, "left"], ["scroller", 200, "right"], ["sign", 120, "left"],
//                 ["walker", 15, "right"]]
//
// Positions are distances from the start line along the track. Per lane: "breakable" stands on a
// rubble section (the tank breaks it) or a police section (the police van does), "fire" on a fire
// section (the fire engine puts it out), "trap" in a gap (the pit floor holds a player who falls
// in). A shooter group wakes when a racer crosses its zone; its shooters stand in the lanes
// further on, each aiming at "player", "lane1", "lane2" or "none", and fire at an interval drawn
// from the group's fireRate range. Scenery stands on either side of the road; a walker strolls
// the way the racers go along a pavement of its own, which takes it away at its far end. A
// walker touches nothing of the race, but it moves in the same broadphase: where loose pieces
// fly (broken obstacles, knocked-over shooters) the new order in which pairs are found changes
// the race by hundredths of a second, so walkers stand only on the first levels' open roads,
// where the bot's race lines are the same with them as without.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace game {

enum class SectionKind;
struct LevelLayout;
struct SectionPlan;
class LevelFileReader;

enum class ObstacleKind { Breakable, FireHurdle, Trap };
enum class ShooterAim { None, Player, Lane1, Lane2 };
enum class SceneryKind { Billboard, Scroller, Sign, Walker };

struct ObstaclePlan {
    ObstacleKind kind = ObstacleKind::Breakable;
    float at = 0;
    SectionKind standsOn{};  // the section under it
};

struct ShooterPlan {
    float at = 0;
    ShooterAim aim = ShooterAim::None;
};

inline constexpr size_t kHazardLanes = 3;  // lane 1, player, lane 2

struct ShooterGroupPlan {
    float zone = 0;
    float minFireRate = 1, maxFireRate = 2;
    std::array<std::vector<ShooterPlan>, kHazardLanes> lanes;
};

struct SceneryPlan {
    SceneryKind kind = SceneryKind::Billboard;
    float at = 0;
    int side = -1;  // -1 left of the road, +1 right
};

struct HazardLayout {
    std::array<std::vector<ObstaclePlan>, kHazardLanes> obstacles;
    std::vector<ShooterGroupPlan> shooters;
    std::vector<SceneryPlan> scenery;
};

// Readers of the three keys, for the level file's table of keys. They run after "lanes" has been
// read and check against it: every position on the track (0 < at < length), each obstacle on a
// section of its kind, fire-rate ranges 0.1 <= min <= max <= 60 s, shooters past their zone and
// not over a gap, known kinds, targets and sides, and at most kMaxPlacements entries per list.
void readObstacles(LevelFileReader& r, const engine::Json& v, LevelLayout& layout);
void readShooters(LevelFileReader& r, const engine::Json& v, LevelLayout& layout);
void readScenery(LevelFileReader& r, const engine::Json& v, LevelLayout& layout);

inline constexpr size_t kMaxPlacements = 1000;

// Whether an obstacle of `kind` may stand on a section of `section`'s kind: a breakable one on
// rubble or police, a fire hurdle on fire, a trap in a gap.
bool obstacleStandsOn(ObstacleKind kind, SectionKind section);

// The rules a whole level keeps, checked once every key is read: each rubble, police and fire
// section of each lane holds its obstacle and each gap its trap (a rubble heap with nothing to
// break, or a gap with no pit floor, is a section that lies to the player); every shooter group
// has a shooter in each lane (no lane rides past a group unshot); and the roadside shows at least
// kMinBillboards billboards, the stepping boards a player reads the race's speed by.
inline constexpr size_t kMinBillboards = 3;
void checkHazardRules(LevelFileReader& r, const LevelLayout& layout);

// The section of a lane plan at a distance along the track, or nullptr past either end; `start`
// receives where that section begins.
const SectionPlan* sectionOfLaneAt(const std::vector<SectionPlan>& lane, float at, float* start = nullptr);

}  // namespace game
