// libFuzzer target: any bytes as a level file, through the designer-JSON parser, the level-file
// check and the track plan. The designer-JSON parser, which builds its own tree, must give the
// JSON library's tree (the same kind of value at every place, keys in the same order) or refuse
// what the library refuses, or a key written twice in one object. Bad input must come back as a DataError and nothing else; a level
// that passes the check must plan into a track the game can race: every lane end to end from 0
// with no section of zero length, all lanes ending at the finish, the bounds kept, each
// tutorial stop before its section, a building beside the track between start and finish,
// named so that its template stays inside the templates folder, and every obstacle, shooter and
// piece of scenery strictly between start and finish: each obstacle on a section of its kind,
// each shooter past its group's zone and off the gaps, fire intervals in range.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/designer_json.h"
#include "game/levels/hazard_layout.h"
#include "game/levels/level_layout.h"
#include "game/levels/track_plan.h"

namespace {
void require(bool condition) {
    if (!condition) std::abort();
}

bool sameTree(const engine::Json& a, const engine::Json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !sameTree(x.value(), y.value())) return false;
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameTree(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

void requireTheLibrarysTree(const std::string& text) {
    std::optional<engine::Json> library;
    try {
        library = engine::Json::parse(text);
    } catch (const engine::Json::exception&) {}
    try {
        const engine::Json ours = engine::parseDesignerJson(text, "fuzz.json");
        require(library && sameTree(ours, *library));
    } catch (const engine::DataError& e) {
        // A key written twice is the one thing the library takes and we refuse.
        const bool duplicate = std::string(e.what()).find("\" is written twice") != std::string::npos;
        require(!library || duplicate);
    }
}

bool onTheTrack(float at, const game::LevelLayout& layout) { return at > 0 && at < layout.length(); }

void requireSoundHazards(const game::LevelLayout& layout) {
    const game::HazardLayout& h = layout.hazards;
    for (size_t lane = 0; lane < game::kHazardLanes; ++lane) {
        require(h.obstacles[lane].size() <= game::kMaxPlacements);
        for (const game::ObstaclePlan& o : h.obstacles[lane]) {
            require(onTheTrack(o.at, layout));
            const game::SectionPlan* section = game::sectionOfLaneAt(layout.lanes[lane], o.at);
            require(section && section->kind == o.standsOn && game::obstacleStandsOn(o.kind, o.standsOn));
        }
    }
    require(h.shooters.size() <= game::kMaxPlacements);
    for (const game::ShooterGroupPlan& group : h.shooters) {
        require(onTheTrack(group.zone, layout));
        require(group.minFireRate >= 0.1f && group.minFireRate <= group.maxFireRate && group.maxFireRate <= 60);
        size_t shooters = 0;
        for (size_t lane = 0; lane < game::kHazardLanes; ++lane)
            for (const game::ShooterPlan& s : group.lanes[lane]) {
                ++shooters;
                require(onTheTrack(s.at, layout) && s.at > group.zone);
                const game::SectionPlan* section = game::sectionOfLaneAt(layout.lanes[lane], s.at);
                require(!section || section->kind != game::SectionKind::Gap);
                require(s.aim >= game::ShooterAim::None && s.aim <= game::ShooterAim::Lane2);
            }
        require(shooters > 0);
    }
    require(h.scenery.size() <= game::kMaxPlacements);
    for (const game::SceneryPlan& s : h.scenery) {
        require(onTheTrack(s.at, layout) && (s.side == -1 || s.side == 1));
        require(s.kind >= game::SceneryKind::Billboard && s.kind <= game::SceneryKind::Walker);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    requireTheLibrarysTree(text);
    game::LevelLayout layout;
    try {
        layout = game::parseLevelLayout(engine::parseDesignerJson(text, "fuzz.json"), "fuzz.json");
    } catch (const engine::DataError& e) {
        require(e.where().rfind("fuzz.json", 0) == 0);  // every refusal names the file
        return 0;
    }
    require(layout.minDelay >= 0 && layout.minDelay <= layout.maxDelay && layout.maxDelay <= game::kMaxDelaySeconds);

    const game::TrackPlan plan = game::planTrack(layout);
    for (int lane = 0; lane < game::kLaneCount; ++lane) {
        const auto& sections = plan.lanes[static_cast<size_t>(lane)];
        require(!sections.empty() && sections.size() <= game::kMaxSectionsPerLane);
        require(sections.size() == layout.lanes[static_cast<size_t>(lane)].size());
        require(sections.front().startZ == 0 && sections.front().kind == game::SectionKind::Road);
        for (size_t i = 0; i < sections.size(); ++i) {
            require(std::isfinite(sections[i].endZ) && sections[i].endZ > sections[i].startZ);
            if (i > 0) require(sections[i].startZ == sections[i - 1].endZ);
        }
        require(std::fabs(sections.back().endZ - plan.finishZ) <= 0.01f * static_cast<float>(sections.size()) + 0.01f);
    }
    require(plan.finishPointZ < plan.finishZ && plan.spawnZ < plan.finishZ);
    if (layout.building) {
        const auto& b = *layout.building;
        require(std::fabs(b.x) >= game::kBuildingMinOffset && std::fabs(b.x) <= game::kBuildingMaxOffset);
        require(b.z >= 0 && b.z <= layout.length());
        require(game::buildingTemplatePath(b.templateName).find("..") == std::string::npos);
    }
    requireSoundHazards(layout);
    require(plan.stops.size() <= layout.tutorials.size());
    for (const game::PlannedStop& stop : plan.stops) {
        const auto& player = plan.lanes[game::kPlayerLane];
        require(stop.section > 0 && stop.section < player.size());
        require(game::formOfKind(player[stop.section].kind) == stop.tutorial->form);
        require(stop.z < player[stop.section].startZ);
    }
    return 0;
}
