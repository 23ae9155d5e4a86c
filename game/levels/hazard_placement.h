// Builds a level's obstacles, shooter groups and roadside scenery from its placements, as
// children of the level object beside the sections, from the templates in templates/hazards/:
//   breakable on rubble -> rubble_heap.json, on a police section -> barricade.json,
//   fire -> fire_hurdle.json, trap -> pit_trap.json (its floor stretched over the whole gap),
//   a shooter group -> shooter_zone.json across the three lanes with shooter.json children,
//   billboard / scroller / sign / walker -> billboard.json / scroller.json / sign.json / walker.json.
// Shooters face the oncoming racers; signs face the chase camera; a walker's pavement runs along
// the road from where it stands, nearer the road than the other scenery, clear of the boards' posts.
#pragma once

#include <string>
#include <vector>

#include "game/levels/level_layout.h"

namespace engine {
class GameObject;
}

namespace game {

// The templates the placements are built from, each once.
std::vector<std::string> hazardTemplates(const HazardLayout& hazards);

void placeHazards(engine::GameObject& level, const HazardLayout& hazards, const LevelLayout& track, float laneSpacing);

// How far from the middle of the player's lane the roadside scenery stands.
inline constexpr float kSceneryOffset = 5.5f;
inline constexpr float kWalkerOffset = 3.5f;

}  // namespace game
