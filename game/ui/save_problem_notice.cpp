/*
 * Polls the store's failed-save count each frame and switches the panel only when that count
 * changes.
 */
#include "game/ui/save_problem_notice.h"

#include "game/data/store/player_data_controller.h"

namespace game {

void SaveProblemNotice::reflect(engine::TypeBuilder<SaveProblemNotice>& type) {
    type.field("notice", &SaveProblemNotice::notice);
}

void SaveProblemNotice::update() {
    PlayerDataController* store = PlayerDataController::Instance.get();
    // A missing store counts as 0 failures, which hides a notice already showing.
    const int failures = store ? store->failedSaves() : 0;
    if (failures == shownFailures_) return;  // nothing new: the frame costs one comparison
    shownFailures_ = failures;
    if (engine::GameObject* panel = notice.get()) panel->setActive(failures > 0);
}

}  // namespace game
