/*
 * Turns a level's placement lists into objects under the level object, each built from a template
 * chosen by its kind. hazardTemplates names the templates and placeHazards instantiates them; both
 * pick paths through the same two functions, so the names given out match what is built.
 * placeHazards sets obstacles first, then shooter groups with their shooters as children, then
 * scenery. Positions are local to the parent, with z running along the track from the start line.
 */
#include "game/levels/hazard_placement.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_loader.h"
#include "game/levels/look_at_camera.h"
#include "game/race/ai_character_controller.h"

namespace game {
namespace {
// A local height under the level object; fitTrapToGap puts it in place of the 0 that placeHazards
// gives every obstacle.
constexpr float kPitFloorDepth = -6.8f;  // just above the gap's pit floor

// The section matters just for breakables: on police it is a barricade, on any other kind a rubble
// heap.
const char* obstacleTemplate(ObstacleKind kind, SectionKind standsOn) {
    switch (kind) {
        case ObstacleKind::Breakable:
            return standsOn == SectionKind::Police ? "templates/hazards/barricade.json"
                                                   : "templates/hazards/rubble_heap.json";
        case ObstacleKind::FireHurdle: return "templates/hazards/fire_hurdle.json";
        case ObstacleKind::Trap: return "templates/hazards/pit_trap.json";
    }
    return "";
}

const char* sceneryTemplate(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Billboard: return "templates/hazards/billboard.json";
        case SceneryKind::Scroller: return "templates/hazards/scroller.json";
        case SceneryKind::Sign: return "templates/hazards/sign.json";
        case SceneryKind::Walker: return "templates/hazards/walker.json";
    }
    return "";
}

// Lane indices 0, 1 and 2 become -1, 0 and +1 spacings, so a spacing of 4.5 puts the lanes at x =
// -4.5, 0 and 4.5.
float laneX(int lane, float laneSpacing) { return static_cast<float>(lane - 1) * laneSpacing; }

// The trap's floor covers the gap it lies in, from edge to edge.
void fitTrapToGap(engine::GameObject& trap, const LevelLayout& track, int lane, float at) {
    float start = 0;
    // The planned position serves only to find the gap. For a gap that starts at 200 and is 30
    // long, a trap planned at 205 ends up centred at 215 with boxes 30 long.
    const SectionPlan* gap = sectionOfLaneAt(track.lanes[static_cast<size_t>(lane)], at, &start);
    // A position past the lane's end finds no section, and the trap stays where placeHazards put
    // it.
    if (!gap) return;
    engine::Vector3 p = trap.transform().localPosition();
    trap.transform().setLocalPosition({p.x, kPitFloorDepth, start + gap->length / 2});
    for (auto* box : trap.getComponentsInChildren<engine::BoxCollider>(true)) {
        engine::Vector3 size = box->size();
        box->setSize({size.x, size.y, gap->length});
    }
}

// All three flags are written, so whatever the template held is replaced and at most one is true.
// ShooterAim::None leaves all three false.
void aim(AiCharacterController& shooter, ShooterAim target) {
    shooter.isplayerAi = target == ShooterAim::Player;
    shooter.Islane1Ai = target == ShooterAim::Lane1;
    shooter.isLane2Ai = target == ShooterAim::Lane2;
}
}  // namespace

std::vector<std::string> hazardTemplates(const HazardLayout& hazards) {
    std::vector<std::string> paths;
    auto add = [&paths](const char* path) {
        // The linear search drops repeats while keeping the order of first use.
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.emplace_back(path);
    };
    for (const auto& lane : hazards.obstacles)
        for (const ObstaclePlan& o : lane) add(obstacleTemplate(o.kind, o.standsOn));
    if (!hazards.shooters.empty()) {
        add("templates/hazards/shooter_zone.json");
        add("templates/hazards/shooter.json");
    }
    for (const SceneryPlan& s : hazards.scenery) add(sceneryTemplate(s.kind));
    return paths;
}

void placeHazards(engine::GameObject& level, const HazardLayout& hazards, const LevelLayout& track, float laneSpacing) {
    engine::World& world = level.world();
    engine::SceneLoader loader(world);

    for (int lane = 0; lane < kLaneCount; ++lane)
        for (const ObstaclePlan& plan : hazards.obstacles[static_cast<size_t>(lane)]) {
            engine::GameObject& obstacle =
                loader.instantiateTemplate(obstacleTemplate(plan.kind, plan.standsOn), &level);
            obstacle.transform().setLocalPosition({laneX(lane, laneSpacing), 0, plan.at});
            // Must follow setLocalPosition: the fit reads x back from the transform and replaces y
            // and z, which a later placement would overwrite.
            if (plan.kind == ObstacleKind::Trap) fitTrapToGap(obstacle, track, lane, plan.at);
        }

    for (const ShooterGroupPlan& group : hazards.shooters) {
        engine::GameObject& zone = loader.instantiateTemplate("templates/hazards/shooter_zone.json", &level);
        zone.transform().setLocalPosition({0, 0, group.zone});
        for (int lane = 0; lane < kLaneCount; ++lane)
            for (const ShooterPlan& plan : group.lanes[static_cast<size_t>(lane)]) {
                engine::GameObject& body = loader.instantiateTemplate("templates/hazards/shooter.json", &zone);
                // The shooter is a child of its zone, so its distance is counted from there: a
                // zone at 300 and a shooter at 322 give a local z of 22. The zone sits at x = 0,
                // which leaves the lane offsets as they are.
                body.transform().setLocalPosition({laneX(lane, laneSpacing), 0, plan.at - group.zone});
                body.transform().setLocalEulerAngles({0, 180, 0});  // facing the racers coming
                if (auto* shooter = body.getComponent<AiCharacterController>()) {
                    shooter->Minfirerate = group.minFireRate;
                    shooter->Maxfirrate = group.maxFireRate;
                    aim(*shooter, plan.aim);
                }
            }
    }

    // Looked up once for all the scenery; the first camera found becomes the target of each
    // LookAtCamera below, and with no camera their targets are left alone.
    auto cameras = world.findObjectsOfType<engine::Camera>(true);
    for (const SceneryPlan& plan : hazards.scenery) {
        engine::GameObject& piece = loader.instantiateTemplate(sceneryTemplate(plan.kind), &level);
        const bool walker = plan.kind == SceneryKind::Walker;
        // Both offsets are added to the lane spacing, so they count from the middle of the outer
        // lane. With a spacing of 4.5, a billboard on the left stands at -10 and a walker on the
        // right at 8.
        const float x = static_cast<float>(plan.side) * (laneSpacing + (walker ? kWalkerOffset : kSceneryOffset));
        piece.transform().setLocalPosition({x, 0, plan.at});
        // Turned a little toward the road, so the racers coming see its face; a scroller's banner
        // and a walker's pavement run along the road.
        piece.transform().setLocalEulerAngles({0, 180 - static_cast<float>(plan.side) * 20, 0});
        // Replaces the turn just set, which is 200 degrees on the left side and 160 on the right.
        if (plan.kind == SceneryKind::Scroller || walker) piece.transform().setLocalEulerAngles({0, 0, 0});
        if (!cameras.empty())
            for (auto* facer : piece.getComponentsInChildren<LookAtCamera>(true))
                facer->target = &cameras.front()->gameObject();
    }
}

}  // namespace game
