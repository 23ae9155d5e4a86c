/*
 * Computes positions along z from the section lengths, without touching the scene. Lanes are laid
 * out first, because the tutorial stops and the finish are both read from the player lane's
 * planned sections.
 */
#include "game/levels/track_plan.h"

#include <optional>

namespace game {

TrackPlan planTrack(const LevelLayout& layout) {
    TrackPlan plan;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        const auto& sections = layout.lanes[static_cast<size_t>(lane)];
        auto& placed = plan.lanes[static_cast<size_t>(lane)];
        placed.reserve(sections.size());
        double z = 0;  // summed in double, as the level file check does
        for (const SectionPlan& s : sections) {
            const double end = z + s.length;
            // Each end and the next start are rounded from the same double, so neighbouring
            // sections meet exactly.
            placed.push_back({s.kind, static_cast<float>(z), static_cast<float>(end)});
            z = end;
        }
    }

    // The first section (after the start) that wants each form, found in one pass.
    std::array<std::optional<size_t>, kVehicleTypeCount> firstWanting{};
    const auto& playerLane = plan.lanes[kPlayerLane];
    for (size_t i = 1; i < playerLane.size(); ++i) {
        auto& first = firstWanting[static_cast<size_t>(formOfKind(playerLane[i].kind))];
        if (!first) first = i;
    }
    for (const TutorialPlan& tutorial : layout.tutorials) {
        const auto form = static_cast<size_t>(tutorial.form);
        if (form >= firstWanting.size() || !firstWanting[form]) continue;
        const size_t section = *firstWanting[form];
        // A section starting at 40 gets its stop at 34. The stop keeps a pointer to the tutorial,
        // so the layout must outlive the plan.
        plan.stops.push_back({&tutorial, section, playerLane[section].startZ - kTutorialLead});
    }

    plan.spawnZ = kSpawnZ;
    plan.finishZ = playerLane.empty() ? 0 : playerLane.back().endZ;
    plan.finishPointZ = plan.finishZ - kFinishPointInset;
    return plan;
}

}  // namespace game
