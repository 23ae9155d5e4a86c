/*
 * Replays the level's best run beside the player and reports the gap. Everything is driven by
 * update(): the first frame of a started race loads the best replay through raceStarted(), later
 * frames move the ghost and refresh the label, and a frame without a race hides it all and readies
 * the next start. The result notice depends only on the race times, while the ghost itself also
 * needs the setting, runAllowed and a recorded path.
 */
#include "game/replay/ghost_racer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/replay/replay_folder.h"

namespace game {
namespace {
constexpr const char* kShownKey = "showGhost";

// The ghost's own preferences file in the replays folder (the game's preference store belongs to
// the advertising layer, which writes all of its keys at once).
std::unique_ptr<engine::PreferenceStore> preferences() {
    // Each call reads the file again and hands the store to the caller, who has to write() any
    // change.
    auto store = std::make_unique<engine::PreferenceStore>(ReplayFolder(engine::dataDirectory()).path() +
                                                           "/preferences.json");
    store->load();
    return store;
}

void tintAll(engine::GameObject& object, engine::Color tint) {
    for (engine::MeshRenderer* renderer : object.getComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->material().setColor(tint);
        renderer->material().setTranslucent(true);
    }
}
}  // namespace

void GhostRacer::reflect(engine::TypeBuilder<GhostRacer>& type) {
    type.field("forms", &GhostRacer::forms)
        .field("gapLabel", &GhostRacer::gapLabel)
        .field("bestNotice", &GhostRacer::bestNotice)
        .field("settingToggle", &GhostRacer::settingToggle)
        .field("tint", &GhostRacer::tint)
        .operation("SetGhostShown", &GhostRacer::SetGhostShown);
}

void GhostRacer::awake() {
    Instance = this;
    shown_ = preferences()->getInt(kShownKey, 1) != 0;
    // Set without notifying, because this only mirrors the kept choice and must not come back as a
    // change by the player.
    if (engine::Toggle* toggle = settingToggle.get()) toggle->setIsOnWithoutNotify(shown_);
    for (auto& form : forms)
        if (engine::GameObject* body = form.get()) tintAll(*body, tint);
    hide();
}

void GhostRacer::SetGhostShown(bool shown) {
    // An unchanged choice costs no file access.
    if (shown == shown_) return;
    shown_ = shown;
    auto store = preferences();
    store->setInt(kShownKey, shown ? 1 : 0);
    std::error_code ignored;
    // The folder may not exist yet. If it cannot be made, the choice still holds for this run
    // through shown_.
    std::filesystem::create_directories(std::filesystem::path(store->filePath()).parent_path(), ignored);
    store->write();
    if (!shown) hide();
}

// Called on every frame without a ghost, so it touches only bodies that are on, and setText skips
// a label that is already empty.
void GhostRacer::hide() {
    for (auto& form : forms)
        if (engine::GameObject* body = form.get(); body && body->activeSelf()) body->setActive(false);
    // Forgetting the form makes the next showForm switch its body on again, even if the form is
    // the same as before.
    formShown_ = -1;
    driving_ = false;
    setText(gapLabel.get(), "");
}

// Body i belongs to form i + 1, so form 3 shows forms[2] and form 0 shows none.
void GhostRacer::showForm(std::int32_t form) {
    if (form == formShown_) return;
    for (size_t i = 0; i < forms.size(); ++i)
        if (engine::GameObject* body = forms[i].get()) body->setActive(static_cast<std::int32_t>(i) + 1 == form);
    formShown_ = form;
}

void GhostRacer::setText(engine::Label* label, const std::string& text) {
    if (label && label->text != text) label->setText(text);
}

// The level's best run so far: the ghost's path and the time to beat.
void GhostRacer::raceStarted() {
    racing_ = true;
    stopped_ = false;
    resultSaid_ = false;
    // The race counts from the start press, made in the frame before the one that delivered it.
    startTime_ = world().time().gameTime() - world().time().deltaTime();
    std::optional<RaceReplay> best = ReplayFolder(engine::dataDirectory()).best(MConstants::CurrentLevelNumber);
    // Only a won run sets a time to beat. A lost one leaves -1, which the > 0 tests reject, though
    // its path can still be driven.
    bestSeconds_ = best && best->won ? best->raceSeconds : -1;
    path_ = best ? GhostPath(std::move(best->ghost)) : GhostPath();
    if (shown_ && runAllowed && !path_.empty() && bestSeconds_ > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "Ghost: the best run of level %d (%.2f s) drives beside the player",
                      MConstants::CurrentLevelNumber, bestSeconds_);
        engine::Log::write(text);
    }
}

void GhostRacer::update() {
    GameManager* hub = GameManager::Instance.get();
    PlayerController* player = MConstants::CurrentSelectedPlayer.get();
    if (!hub || !player || !hub->raceStarted()) {
        // Clearing the flag is what makes the next race call raceStarted() and read the best run
        // afresh.
        racing_ = false;
        hide();
        if (engine::Label* notice = bestNotice.get(); notice && notice->gameObject().activeSelf())
            notice->gameObject().setActive(false);
        return;
    }
    if (!racing_) raceStarted();
    const auto seconds = static_cast<float>(world().time().gameTime() - startTime_);
    // The first frame in which the player no longer moves fixes the race time; later frames leave
    // it alone.
    if (!stopped_ && !player->Ismove) {
        stopped_ = true;
        raceSeconds_ = seconds;
    }
    // Checked once per race, on the first frame of the result screen. bestSeconds_ dates from the
    // start of the race, so the comparison holds even if this race has meanwhile been kept as the
    // best. A best of 42.50 s and a race of 41.20 s give "1.30 s quicker".
    if (!resultSaid_ && hub->currentMenuName == MenuNames::GAME_OVER) {
        resultSaid_ = true;
        if (engine::Label* notice = bestNotice.get();
            notice && stopped_ && MConstants::isPlayerWin && bestSeconds_ > 0 && raceSeconds_ < bestSeconds_) {
            char text[96];
            std::snprintf(text, sizeof text, "New best time! %.2f s, %.2f s quicker", raceSeconds_,
                          bestSeconds_ - raceSeconds_);
            notice->setText(text);
            notice->gameObject().setActive(true);
            engine::Log::write(text);
        }
    }
    // Placed after the result check, so that switching the ghost off does not silence the notice.
    if (!shown_ || !runAllowed || path_.empty()) {
        hide();
        return;
    }
    driving_ = true;
    const GhostPlace place = path_.at(seconds);
    showForm(place.form);
    // A GhostPlace carries no rotation, so the ghost turns as the player does.
    transform().setPositionAndRotation({place.x, place.y, place.z}, player->transform().rotation());
    // The ghost drives on to the end of its path, but a gap to a player who has stopped would mean
    // nothing.
    if (stopped_) {
        setText(gapLabel.get(), "");
        return;
    }
    const engine::Vector3 at = player->transform().position();
    std::optional<float> lead = path_.lead(seconds, at.x, at.y, at.z);
    // Stays empty when lead() has no answer, which clears the label.
    char text[64] = "";
    // Gaps under 0.05 s would print as 0.0. A lead of 1.26 reads "1.3 s ahead of your best".
    if (lead && std::fabs(*lead) < 0.05f)
        std::snprintf(text, sizeof text, "Level with your best");
    else if (lead)
        std::snprintf(text, sizeof text, "%.1f s %s your best", std::fabs(*lead), *lead > 0 ? "ahead of" : "behind");
    setText(gapLabel.get(), text);
}

}  // namespace game
