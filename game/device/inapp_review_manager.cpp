/*
 * Binds showRateMenu as a named operation and runs it as a routine that waits once and then ends.
 */
#include "game/device/inapp_review_manager.h"

namespace game {

void InappReviewManager::reflect(engine::TypeBuilder<InappReviewManager>& type) {
    type.operation("showRateMenu", &InappReviewManager::showRateMenu);
}
void InappReviewManager::showRateMenu() { startRoutine(requireRate()); }

engine::Routine InappReviewManager::requireRate() { co_await engine::WaitForSecondsRealtime{0.1f}; }

}  // namespace game
