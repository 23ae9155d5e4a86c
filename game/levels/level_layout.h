// The compact form of a level that a designer edits (assets/levels/level_NN.json):
//
//   {"difficultyDelay": [2.5, 3.5],
//    "colours": {"road": "#4A4A52", "roadBorder": "#F2F2F2", "water": "#2F8FD8",
//                "waterBorder": "#1B5E8C", "bikeTrack": "#B86B3A"},
//    "buttons": ["Car", "Boat"],
//    "tutorials": [{"form": "Boat", "text": "Tap the boat!", "hint": "Water ahead"}],
//    "lanes": {"lane1":  [["road", 60], ["water", 50]],
//              "player": [["road", 60], ["water", 50]],
//              "lane2":  [["road", 60], ["water", 50]]}}
//
// Each lane is a chain of sections laid end to end along +z, given by kind and length. All
// three chains end at the same distance, where the finish stands. TrackLayout turns this into
// scene objects.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "game/levels/hazard_layout.h"
#include "game/race/vehicle_type.h"

namespace game {

enum class SectionKind { Road, Water, River, BikeTrack, Snow, Air, Fire, Police, Rubble, Gap };
inline constexpr SectionKind kAllSectionKinds[] = {
    SectionKind::Road, SectionKind::Water, SectionKind::River,  SectionKind::BikeTrack, SectionKind::Snow,
    SectionKind::Air,  SectionKind::Fire,  SectionKind::Police, SectionKind::Rubble,    SectionKind::Gap,
};

// The name a level file uses for a kind, and back.
const char* sectionKindName(SectionKind kind);
std::optional<SectionKind> sectionKindNamed(const std::string& name);
// Every kind's name, "road, water, ...", as a refusal lists the choices.
std::string sectionKindList();
// The one form a section of this kind wants (a gap can only be flown over).
VehicleType formOfKind(SectionKind kind);
// The template the kind is built from: templates/sections/<name>.json.
std::string sectionTemplatePath(SectionKind kind);

struct SectionPlan {
    SectionKind kind = SectionKind::Road;
    float length = 0;
};

struct TutorialPlan {
    VehicleType form = VehicleType::Defualt;
    std::string text;
    std::string hint;
};

enum LaneIndex { kLane1 = 0, kPlayerLane = 1, kLane2 = 2 };
inline constexpr int kLaneCount = 3;

// A fracturable building from templates/buildings/<templateName>.json, standing beside the
// track at x, z of the level's frame.
struct BuildingPlan {
    std::string templateName;
    float x = 0, z = 0;
};

// A building stands at least this far from the track's middle line, clear of the lanes, and no
// farther than this.
inline constexpr double kBuildingMinOffset = 12;
inline constexpr double kBuildingMaxOffset = 100;

// The template a building is built from.
std::string buildingTemplatePath(const std::string& name);

struct LevelLayout {
    float minDelay = 0;
    float maxDelay = 0;
    std::string roadColour, roadBorderColour, waterColour, waterBorderColour, bikeTrackColour;
    std::vector<VehicleType> buttons;  // the form buttons the level shows
    std::vector<TutorialPlan> tutorials;
    std::array<std::vector<SectionPlan>, kLaneCount> lanes;  // lane 1, player, lane 2
    HazardLayout hazards;                                    // obstacles, shooters and scenery (hazard_layout.h)
    std::optional<BuildingPlan> building;

    float length() const;  // where every lane ends
};

// Bounds a level file is checked against.
inline constexpr size_t kMaxSectionsPerLane = 1000;
// World units. Templates are laid out for a section 1 unit long; at the longest track (1,000
// sections of 1,000) a float still tells 1 unit apart.
inline constexpr double kMinSectionLength = 1;
inline constexpr double kMaxSectionLength = 1000;
inline constexpr double kMinTrackLength = 10;  // the racers start 3 units in
inline constexpr double kMaxDelaySeconds = 60;

// Reads and checks a level file's content; throws DataError naming `source` and the JSON path of
// the bad entry ("levels/level_04.json:/lanes/player/3/1"). Every key the file may hold, and how
// it is checked, is listed in one table in level_layout.cpp; any other key is refused. Checks
// across keys: three lanes of equal length that start on a road (every race starts in the car);
// a button for every form the track wants and for the car; tutorials only for forms with a
// button.
LevelLayout parseLevelLayout(const engine::Json& data, const std::string& source);

}  // namespace game
