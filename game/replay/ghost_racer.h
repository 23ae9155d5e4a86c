// The player's best run of the level as a ghost racer. Once the race starts it drives the best
// run's recorded path (ghost_path.h) in the player's lane, in the form the run had at that
// moment: one body per form among its children (`forms`, VehicleType - 1), tinted `tint`, which
// is translucent. It has no collider or body, so it meets nothing, and nothing of the race reads
// it. `gapLabel` on the race screen says how far ahead or behind the best run the player is;
// `bestNotice` on the result screen says when the race beat the best time.
//
// The ghost shows when the settings' ghost toggle is on (SetGhostShown, kept in the replays
// folder's preferences) and the run allows it (`runAllowed`: the bot's races leave it off unless
// asked). The best time is compared either way.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/replay/ghost_path.h"

namespace game {

class GhostRacer : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> forms;
    engine::Handle<engine::Label> gapLabel;
    engine::Handle<engine::Label> bestNotice;
    // The settings' toggle, set to the kept choice when the ghost wakes.
    engine::Handle<engine::Toggle> settingToggle;
    engine::Color tint{0.55f, 0.95f, 1.0f, 0.5f};

    static inline engine::Handle<GhostRacer> Instance;
    static inline bool runAllowed = true;

    // The settings toggle's operation: shows or hides the ghost from now on, and keeps the choice.
    void SetGhostShown(bool shown);
    bool ghostShown() const { return shown_; }
    // Driving the best run's path this race.
    bool driving() const { return driving_; }
    const GhostPath& path() const { return path_; }

    void awake() override;
    void update() override;
    static void reflect(engine::TypeBuilder<GhostRacer>& type);

private:
    void raceStarted();
    void hide();
    void showForm(std::int32_t form);
    void setText(engine::Label* label, const std::string& text);

    GhostPath path_;
    float bestSeconds_ = -1;  // the best run's race time; -1 when the level has none
    bool shown_ = true;
    bool racing_ = false;
    bool driving_ = false;
    bool stopped_ = false;
    bool resultSaid_ = false;
    double startTime_ = 0;
    float raceSeconds_ = 0;
    std::int32_t formShown_ = -1;
};

}  // namespace game
