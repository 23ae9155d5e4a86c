#include "game/levels/track_layout.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_loader.h"
#include "game/levels/level.h"
#include "game/race/game_manager.h"
#include "game/race/tutorial_trigger.h"

namespace game {
namespace {
constexpr float kRacerHeight = 0.5f;      // a racer's pivot above the surface
constexpr float kSpawnZ = 3;              // start points, this far into the first section
constexpr float kTutorialLead = 6;        // a tutorial stop stands this far before its section
constexpr float kFinishPointInset = 1;    // the measured finish: just before the barrier
constexpr float kClimbAt = 0.35f, kDescentAt = 0.8f;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Fits a template laid out for a 1-unit section to `length`.
void stretch(engine::GameObject& section, float length, bool isGap) {
    for (auto* box : section.getComponents<engine::BoxCollider>()) {
        engine::Vector3 size = box->size();
        if (box->isTrigger() && !isGap) {
            engine::Vector3 c = box->center();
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
            child->setLocalScale({s.x, s.y, length});
        } else if (name == "Climb") {
            child->setLocalPosition({p.x, p.y, -length / 2 + kClimbAt * length});
        } else if (name == "Descent") {
            child->setLocalPosition({p.x, p.y, -length / 2 + kDescentAt * length});
        }
    }
}

engine::Button* buttonFor(VehicleType form) {
    GameManager* hub = GameManager::Instance.get();
    auto index = formIndex(form);
    if (!hub || !index || *index >= hub->gameplaybtn.size()) return nullptr;
    return hub->gameplaybtn[*index].get();
}
}  // namespace

void TrackLayout::reflect(engine::TypeBuilder<TrackLayout>& type) {
    type.field("layoutFile", &TrackLayout::layoutFile).field("laneSpacing", &TrackLayout::laneSpacing);
}
BRANNOCK_COMPONENT(TrackLayout)

void TrackLayout::awake() {
    if (built_) return;
    try {
        layout_ = parseLevelLayout(engine::cachedDesignerFile(layoutFile), layoutFile);
        engine::World::Construction batch(world());
        try {
            build();
        } catch (...) {
            batch.abandon();
            throw;
        }
        built_ = true;
    } catch (const engine::DataError& e) {
        // The level stays empty; the line names the file and the bad entry.
        engine::Log::write("level " + gameObject().name() + " not built: " + engine::describeDataError(e));
        for (auto& lane : placed_) lane.clear();
    }
}

void TrackLayout::build() {
    for (int lane = 0; lane < kLaneCount; ++lane) buildLane(lane);
    placeTutorials();
    placeStartAndFinish();
    placeBuilding();
}

void TrackLayout::placeBuilding() {
    if (!layout_.building) return;
    engine::SceneLoader loader(world());
    engine::GameObject& building =
        loader.instantiateTemplate(buildingTemplatePath(layout_.building->templateName), &gameObject());
    building.transform().setLocalPosition({layout_.building->x, 0, layout_.building->z});
}

void TrackLayout::buildLane(int lane) {
    engine::SceneLoader loader(world());
    const float x = static_cast<float>(lane - 1) * laneSpacing;
    float z = 0;
    VehicleArea_Manger* previous = nullptr;
    for (const SectionPlan& plan : layout_.lanes[static_cast<size_t>(lane)]) {
        engine::GameObject& section = loader.instantiateTemplate(sectionTemplatePath(plan.kind), &gameObject());
        section.transform().setLocalPosition({x, 0, z + plan.length / 2});
        stretch(section, plan.length, plan.kind == SectionKind::Gap);
        PlacedSection placed;
        placed.kind = plan.kind;
        placed.startZ = z;
        placed.endZ = z + plan.length;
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
        placed_[static_cast<size_t>(lane)].push_back(placed);
        z += plan.length;
    }
}

void TrackLayout::placeTutorials() {
    engine::SceneLoader loader(world());
    const auto& playerLane = placed_[kPlayerLane];
    for (const TutorialPlan& plan : layout_.tutorials) {
        // In front of the first section of the player's lane that wants this form.
        for (size_t i = 1; i < playerLane.size(); ++i) {
            if (formOfKind(playerLane[i].kind) != plan.form) continue;
            engine::GameObject& stop = loader.instantiateTemplate("templates/tutorial_trigger.json", &gameObject());
            stop.transform().setLocalPosition({0, 0, playerLane[i].startZ - kTutorialLead});
            if (auto* trigger = stop.getComponent<TutorialTrigger>()) {
                trigger->TutorialBtn = buttonFor(plan.form);
                trigger->vehicleType = plan.form;
                trigger->tutorial = plan.text;
                trigger->Hint = plan.hint;
            }
            break;
        }
    }
}

void TrackLayout::placeStartAndFinish() {
    engine::SceneLoader loader(world());
    const float end = layout_.length();
    auto point = [&](const char* name, float x, float z) {
        engine::GameObject& o = world().createObject(name, &gameObject());
        o.transform().setLocalPosition({x, kRacerHeight, z});
        return &o;
    };
    engine::GameObject* spawn = point("SpawnPoint", 0, kSpawnZ);
    engine::GameObject* lane1 = point("Lane1SpawnPoint", -laneSpacing, kSpawnZ);
    engine::GameObject* lane2 = point("Lane2SpawnPoint", laneSpacing, kSpawnZ);
    engine::GameObject* finishPoint = point("FinishPoint", 0, end - kFinishPointInset);
    engine::GameObject& finish = loader.instantiateTemplate("templates/finish.json", &gameObject());
    finish.transform().setLocalPosition({0, 0, end});

    Level* level = gameObject().getComponent<Level>();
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
    level->LevelUibtn.clear();
    for (VehicleType form : layout_.buttons)
        if (engine::Button* button = buttonFor(form)) level->LevelUibtn.push_back(button);
}

const TrackLayout::PlacedSection* TrackLayout::sectionAt(int lane, engine::Vector3 worldPosition) const {
    if (lane < 0 || lane >= kLaneCount) return nullptr;
    const float z = worldPosition.z - transform().position().z;
    for (const auto& placed : placed_[static_cast<size_t>(lane)])
        if (z >= placed.startZ && z < placed.endZ) return &placed;
    return nullptr;
}

}  // namespace game
