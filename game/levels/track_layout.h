// Builds a level's track from its compact level file when the level is first switched on:
// the three lanes' chains of sections (from templates/sections/<kind>.json), tutorial stops,
// the start points, the finish, and the Level fields that point at them.
//
// Why at run time rather than by a tool: the level file stays the only thing a designer edits,
// there is no generated copy to keep in step, and only the level being raced is ever built.
//
// A section template is laid out for a section 1 unit long; the layout stretches it:
//   - its solid box collider (the drivable surface) gets the section's length;
//   - its trigger box collider moves to the section's entry;
//   - children named "Surface" or starting with "Border" are scaled to the length;
//   - a child named "Climb" moves to 35 % and one named "Descent" to 80 % of the way along.
// Obstacles, shooters and roadside scenery follow from the same file (game/levels/hazard_layout.h).
// A level's fracturable building, when its file names one, is made from its template beside the
// track. Sections are placed along +z from z = 0 (game/levels/track_plan.h), lane 1 at x = -laneSpacing,
// the player at 0, lane 2 at +laneSpacing, all as children of the level object.
//
// Bad data is refused when the scene loads, before the first frame: the level file and every
// template the level builds from are read and checked as the component's fields are loaded, so a
// bad one stops the scene load like a bad scene file. A level that still cannot be built when it
// is switched on (a file changed or removed since) stops the game with that message.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "game/levels/level_layout.h"
#include "game/levels/track_plan.h"
#include "game/race/vehicle_area_manger.h"

namespace game {

class TrackLayout : public engine::Component {
public:
    std::string layoutFile;  // under assets/, e.g. "levels/level_01.json"
    float laneSpacing = 4.5f;

    struct PlacedSection {
        SectionKind kind = SectionKind::Road;
        float startZ = 0, endZ = 0;  // in the level's frame
        engine::Handle<engine::GameObject> object;
        engine::Handle<VehicleArea_Manger> area;  // empty for a gap

        // Whether a racer in `form` drives at its own speed here: the section's forms, or the
        // form its kind wants once the section has gone.
        bool suits(VehicleType form) const;
    };

    void onFieldsLoaded() override;
    void awake() override;

    bool built() const { return built_; }
    const LevelLayout& layout() const { return layout_; }
    const HazardLayout& hazards() const { return layout_.hazards; }
    const std::vector<PlacedSection>& lane(int lane) const { return placed_[static_cast<size_t>(lane)]; }
    // The section of `lane` that covers the world position, or nullptr past either end.
    const PlacedSection* sectionAt(int lane, engine::Vector3 worldPosition) const;

    static void reflect(engine::TypeBuilder<TrackLayout>& type);

private:
    // Reads and checks the level file and the templates it needs; throws DataError.
    void readLayout();
    void build();
    void buildLane(int lane, const TrackPlan& plan);
    void placeTutorials(const TrackPlan& plan);
    void placeStartAndFinish(const TrackPlan& plan);
    void placeBuilding();

    LevelLayout layout_;
    bool read_ = false;
    std::array<std::vector<PlacedSection>, kLaneCount> placed_;
    bool built_ = false;
};

}  // namespace game
