// The physics layers the game's code and templates put objects on or test for, by the names
// the collision matrix (assets/physics/collision_matrix.json) gives them; which layers meet is
// the matrix's business. tests/game/race/physics_layers_test.cpp checks every row against it.
#pragma once

namespace game {

inline constexpr int kDefaultLayer = 0;
inline constexpr int kRacerLayer = 8;
// Pieces and limbs retired from play (debris.h): they meet neither racers nor other debris.
inline constexpr int kDebrisLayer = 9;
// The pooled bullets, which meet only racers.
inline constexpr int kBulletLayer = 10;
// A standing building's pieces, floor volumes and lot, which do not meet each other.
inline constexpr int kStandingBuildingLayer = 11;
// The ground a racer lands on and falls to.
inline constexpr int kRoadLayer = 12;
// The roadside walkers and their pavements (templates/hazards/walker.json), which meet only each
// other: a walker never touches a racer, a piece of rubble or the road.
inline constexpr int kPedestrianLayer = 13;

struct NamedLayer {
    int number;
    const char* name;  // as the collision matrix names it
};
inline constexpr NamedLayer kPhysicsLayers[] = {
    {kDefaultLayer, "Default"},
    {kRacerLayer, "Racer"},
    {kDebrisLayer, "Debris"},
    {kBulletLayer, "Bullet"},
    {kStandingBuildingLayer, "StandingBuilding"},
    {kRoadLayer, "Road"},
    {kPedestrianLayer, "Pedestrian"},
};

}  // namespace game
