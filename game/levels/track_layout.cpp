/*
 * Builds a level's track from its layout file in two stages. While fields load, readLayout parses
 * the file and checks each template it needs, so bad data is refused early; awake then plans the
 * track and places sections, tutorials, start, finish, building and hazards as children of this
 * object. Checked layouts are shared between instances through a cache tied to the designer file
 * cache's generation. The sections placed are kept per lane in placed_, in order along z, which is
 * what sectionAt searches during the race.
 */
#include "game/levels/track_layout.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_loader.h"
#include "game/levels/hazard_placement.h"
#include "game/levels/level.h"
#include "game/race/form_buttons.h"
#include "game/race/racer_track.h"
#include "game/race/tutorial_trigger.h"

namespace game {
namespace {
constexpr float kRacerHeight = 0.5f;  // a racer's pivot above the surface
constexpr const char* kTutorialTemplate = "templates/tutorial_trigger.json";
constexpr const char* kFinishTemplate = "templates/finish.json";
constexpr float kClimbAt = 0.35f, kDescentAt = 0.8f;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Fits a template laid out for a 1-unit section to `length`.
void stretch(engine::GameObject& section, float length, bool isGap) {
    for (auto* box : section.getComponents<engine::BoxCollider>()) {
        engine::Vector3 size = box->size();
        if (box->isTrigger() && !isGap) {
            engine::Vector3 c = box->center();
            // A trigger outside a gap keeps its depth and moves to the section's near end: at
            // length 60 and depth 2 the centre is -30 + 1 = -29, covering -30 to -28.
            box->setCenter({c.x, c.y, -length / 2 + size.z / 2});
        } else {
            box->setSize({size.x, size.y, length});
        }
    }
    for (engine::Transform* child : section.transform().children()) {
        const std::string& name = child->gameObject().name();
        engine::Vector3 p = child->localPosition();
        if (name == "Surface" || startsWith(name, "Border")) {
            engine::Vector3 s = child->localScale();
            // The scale is set to the length itself, not multiplied by it, which fits parts that
            // are one unit long at scale 1.
            child->setLocalScale({s.x, s.y, length});
        } else if (name == "Climb") {
            // Placed by fraction of the length, so at length 100 the climb sits at -50 + 35 = -15
            // and the descent at -50 + 80 = 30.
            child->setLocalPosition({p.x, p.y, -length / 2 + kClimbAt * length});
        } else if (name == "Descent") {
            child->setLocalPosition({p.x, p.y, -length / 2 + kDescentAt * length});
        }
    }
}

// Level files read and checked, kept while the designer file cache keeps their text: a scene
// holds the track of every level and is loaded again for every race.
struct CheckedLayout {
    std::uint64_t generation = 0;
    LevelLayout layout;
};
std::map<std::string, CheckedLayout>& checkedLayouts() {
    static std::map<std::string, CheckedLayout> layouts;
    return layouts;
}

// Gives nullptr when no FormButtons exists or it has no button for the form; callers must allow
// for that.
engine::Button* buttonFor(VehicleType form) {
    FormButtons* buttons = FormButtons::Instance.get();
    return buttons ? buttons->buttonFor(form) : nullptr;
}
}  // namespace

void TrackLayout::reflect(engine::TypeBuilder<TrackLayout>& type) {
    type.field("layoutFile", &TrackLayout::layoutFile).field("laneSpacing", &TrackLayout::laneSpacing);
}
void TrackLayout::onFieldsLoaded() { readLayout(); }

void TrackLayout::readLayout() {
    // Cleared first, so a read that throws leaves the layout marked unread and awake tries again
    // instead of building from it.
    read_ = false;
    if (layoutFile.empty())
        throw engine::DataError(gameObject().name() + ": TrackLayout", "no \"layoutFile\" is given");
    const std::uint64_t generation = engine::designerFileCacheGeneration();
    // An entry counts only if it was stored under the present generation; an older one is ignored
    // here and overwritten after a fresh read. A hit skips the template checks as well, since they
    // passed before the entry was stored.
    if (auto it = checkedLayouts().find(layoutFile);
        it != checkedLayouts().end() && it->second.generation == generation) {
        layout_ = it->second.layout;
        read_ = true;
        return;
    }
    LevelLayout layout = parseLevelLayout(engine::cachedDesignerFile(layoutFile), layoutFile);
    // Indexed by the enumerator's value, so kAllSectionKinds must list every kind and the values
    // must run from 0 without holes. Marking kinds first means each template is checked once,
    // however many sections use it.
    std::array<bool, std::size(kAllSectionKinds)> used{};
    for (const auto& lane : layout.lanes)
        for (const SectionPlan& s : lane) used[static_cast<size_t>(s.kind)] = true;
    for (SectionKind kind : kAllSectionKinds)
        if (used[static_cast<size_t>(kind)]) engine::SceneLoader::checkTemplate(sectionTemplatePath(kind));
    if (!layout.tutorials.empty()) engine::SceneLoader::checkTemplate(kTutorialTemplate);
    engine::SceneLoader::checkTemplate(kFinishTemplate);
    for (const std::string& path : hazardTemplates(layout.hazards)) engine::SceneLoader::checkTemplate(path);
    if (layout.building) engine::SceneLoader::checkTemplate(buildingTemplatePath(layout.building->templateName));
    // Stored only after every check has passed, so a refused file is never remembered. The copy
    // into the cache has to come before the move below empties the local layout.
    checkedLayouts()[layoutFile] = {generation, layout};
    layout_ = std::move(layout);
    read_ = true;
}

void TrackLayout::awake() {
    // Keeps a second awake from placing the whole track twice.
    if (built_) return;
    try {
        if (!read_) readLayout();
        engine::World::Construction batch(world());
        try {
            build();
        } catch (...) {
            // The batch is abandoned before the error goes on, so a half-built track is not
            // completed as if it were whole. Only a DataError is then turned into a stop; other
            // exceptions leave awake.
            batch.abandon();
            throw;
        }
        built_ = true;
    } catch (const engine::DataError& e) {
        // A race on a level with no track could never end: the game stops with the reason.
        for (auto& lane : placed_) lane.clear();
        // built_ is still false here, and with placed_ emptied sectionAt finds no section in any
        // lane.
        world().stop("level " + gameObject().name() + " could not be built: " + engine::describeDataError(e));
    }
}

void TrackLayout::build() {
    const TrackPlan plan = planTrack(layout_);
    for (int lane = 0; lane < kLaneCount; ++lane) buildLane(lane, plan);
    placeTutorials(plan);
    placeStartAndFinish(plan);
    placeBuilding();
    placeHazards(gameObject(), layout_.hazards, layout_, laneSpacing);
}

void TrackLayout::placeBuilding() {
    if (!layout_.building) return;
    engine::SceneLoader loader(world());
    engine::GameObject& building =
        loader.instantiateTemplate(buildingTemplatePath(layout_.building->templateName), &gameObject());
    building.transform().setLocalPosition({layout_.building->x, 0, layout_.building->z});
}

void TrackLayout::buildLane(int lane, const TrackPlan& plan) {
    engine::SceneLoader loader(world());
    // Lane indices 0, 1 and 2 become -laneSpacing, 0 and +laneSpacing, so the player's lane runs
    // along x = 0 of the level.
    const float x = static_cast<float>(lane - 1) * laneSpacing;
    VehicleArea_Manger* previous = nullptr;
    auto& placedLane = placed_[static_cast<size_t>(lane)];
    // Starts the lane afresh, so sections from an earlier attempt cannot mix with the new ones and
    // upset the z order sectionAt relies on.
    placedLane.clear();
    placedLane.reserve(plan.lanes[static_cast<size_t>(lane)].size());
    for (const PlannedSection& planned : plan.lanes[static_cast<size_t>(lane)]) {
        const float length = planned.endZ - planned.startZ;
        engine::GameObject& section = loader.instantiateTemplate(sectionTemplatePath(planned.kind), &gameObject());
        // The origin goes to the middle of the planned stretch: a section from 60 to 110 has
        // length 50 and stands at 85, and stretch then spreads it 25 units each way.
        section.transform().setLocalPosition({x, 0, planned.startZ + length / 2});
        stretch(section, length, planned.kind == SectionKind::Gap);
        PlacedSection placed;
        placed.kind = planned.kind;
        placed.startZ = planned.startZ;
        placed.endZ = planned.endZ;
        placed.object = &section;
        if (auto* area = section.getComponent<VehicleArea_Manger>()) {
            // A section hands its forms back to the one before it once a racer has changed
            // for it, so a racer still touching the seam is not slowed by the old section.
            area->PreviousTrack = previous;
            placed.area = area;
            previous = area;
        } else {
            previous = nullptr;  // nothing is handed back across a gap
        }
        placedLane.push_back(placed);
    }
}

void TrackLayout::placeTutorials(const TrackPlan& plan) {
    engine::SceneLoader loader(world());
    for (const PlannedStop& planned : plan.stops) {
        engine::GameObject& stop = loader.instantiateTemplate(kTutorialTemplate, &gameObject());
        // x = 0 is the player's lane, so the stops stand there and not in the side lanes.
        stop.transform().setLocalPosition({0, 0, planned.z});
        if (auto* trigger = stop.getComponent<TutorialTrigger>()) {
            // May be nullptr when the form has no button in the scene; the trigger still gets its
            // form and texts.
            trigger->TutorialBtn = buttonFor(planned.tutorial->form);
            trigger->vehicleType = planned.tutorial->form;
            trigger->tutorial = planned.tutorial->text;
            trigger->Hint = planned.tutorial->hint;
        }
    }
}

void TrackLayout::placeStartAndFinish(const TrackPlan& plan) {
    engine::SceneLoader loader(world());
    // Makes an empty marker object, raised by kRacerHeight so that a racer put there has its pivot
    // at the right height above the surface.
    auto point = [&](const char* name, float x, float z) {
        engine::GameObject& o = world().createObject(name, &gameObject());
        o.transform().setLocalPosition({x, kRacerHeight, z});
        return &o;
    };
    engine::GameObject* spawn = point("SpawnPoint", 0, plan.spawnZ);
    // The side spawn points use the same x offsets as buildLane; change both together or racers
    // start beside their lanes.
    engine::GameObject* lane1 = point("Lane1SpawnPoint", -laneSpacing, plan.spawnZ);
    engine::GameObject* lane2 = point("Lane2SpawnPoint", laneSpacing, plan.spawnZ);
    engine::GameObject* finishPoint = point("FinishPoint", 0, plan.finishPointZ);
    engine::GameObject& finish = loader.instantiateTemplate(kFinishTemplate, &gameObject());
    finish.transform().setLocalPosition({0, 0, plan.finishZ});

    Level* level = gameObject().getComponent<Level>();
    // Without a Level on the same object the markers and finish still stand, but nothing is handed
    // on.
    if (!level) return;
    level->spawnPoint = spawn;
    level->Lane1Aispwnpoint = lane1;
    level->Lane2Aispwnpoint = lane2;
    level->FinshPoint = finishPoint;
    level->MindifficultyDelay = layout_.minDelay;
    level->MaxdifficultyDelay = layout_.maxDelay;
    level->RoadTrack = layout_.roadColour;
    level->RoadTrackBorder = layout_.roadBorderColour;
    level->WaterTrack = layout_.waterColour;
    level->WaterTrackBorder = layout_.waterBorderColour;
    level->BikeTrack = layout_.bikeTrackColour;
    // Emptied before filling so buttons are not listed twice; a form whose button is not found is
    // left out.
    level->LevelUibtn.clear();
    for (VehicleType form : layout_.buttons)
        if (engine::Button* button = buttonFor(form)) level->LevelUibtn.push_back(button);
}

bool TrackLayout::PlacedSection::suits(VehicleType form) const {
    const VehicleArea_Manger* section = area.get();
    // A section without a VehicleArea_Manger has no rules of its own to ask, so the kind's one
    // wanted form decides. Otherwise the section's present state is asked, for the player's role.
    if (!section) return form == formOfKind(kind);
    return sectionAdmits(*section, form, kPlayerRole, false);
}

const TrackLayout::PlacedSection* TrackLayout::sectionAt(int lane, engine::Vector3 worldPosition) const {
    if (lane < 0 || lane >= kLaneCount) return nullptr;
    // Only the z offset from the level is removed, so this holds for a level that is neither
    // turned nor scaled. x is not looked at: the caller names the lane.
    const float z = worldPosition.z - transform().position().z;
    // Sections lie end to end in order: the last one starting at or before z is the candidate.
    const auto& placed = placed_[static_cast<size_t>(lane)];
    auto after = std::upper_bound(placed.begin(), placed.end(), z,
                                  [](float at, const PlacedSection& s) { return at < s.startZ; });
    if (after == placed.begin()) return nullptr;
    const PlacedSection& candidate = *(after - 1);
    // The start belongs to a section and the end does not: with sections 0 to 60 and 60 to 110, z
    // = 60 finds the second, while z = 110 or anything below 0 finds none. The pointer leads into
    // placed_ and lasts only until that lane is cleared or rebuilt.
    return z < candidate.endZ ? &candidate : nullptr;
}

}  // namespace game
