/*
 * Runs the result screen's reward wheel from drawing it to crediting the coins. GenerateMesh
 * builds the fan from rewardTrianglesData, and GetCurrentTriangleIndex maps the needle's angle
 * onto the same data, so the highlight, the displayed payout and the video payout agree on the
 * segment. The paying handlers end in startPayout, which starts countCoinsIn, the routine that
 * plays the effects and then changes the save record. payoutStarted_ is the shared lock:
 * startPayout sets it, the paying handlers test it, and only onEnable clears it. The two button
 * components at the end poll the wheel for their texts.
 */
#include "game/ui/reward_gage_system.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/data/record/saturating.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/shared/menu_adverts.h"
#include "game/shared/menu_hub.h"
#include "game/shared/shown.h"
#include "game/ui/coin_handler.h"
#include "game/ui/game_over_menu_manager.h"
#include "game/ui/gated_counter.h"

namespace game {

void RewardGageSystem::reflect(engine::TypeBuilder<RewardGageSystem>& type) {
    type.field("multiplierTextsParent", &RewardGageSystem::multiplierTextsParent)
        .field("needle", &RewardGageSystem::needle)
        .field("resolution", &RewardGageSystem::resolution)
        .field("radius", &RewardGageSystem::radius)
        .field("multiplierTextScaleFactor", &RewardGageSystem::multiplierTextScaleFactor)
        .field("multiplierTextDistanceRatio", &RewardGageSystem::multiplierTextDistanceRatio)
        .field("totalAngle", &RewardGageSystem::totalAngle)
        .field("rewardTrianglesData", &RewardGageSystem::rewardTrianglesData)
        .field("earnedCoins", &RewardGageSystem::earnedCoins)
        .field("coin2xAnimation", &RewardGageSystem::coin2xAnimation)
        .field("coin1xAnimation", &RewardGageSystem::coin1xAnimation)
        .field("gameOverScript", &RewardGageSystem::gameOverScript)
        .field("animatorScript", &RewardGageSystem::animatorScript)
        .field("payoutButtons", &RewardGageSystem::payoutButtons)
        .field("coinHandler", &RewardGageSystem::coinHandler)
        .field("balanceCounter", &RewardGageSystem::balanceCounter)
        .field("coin1xText", &RewardGageSystem::coin1xText)
        .field("coin2xText", &RewardGageSystem::coin2xText)
        .field("wheelMesh", &RewardGageSystem::wheelMesh)
        .field("segmentLabels", &RewardGageSystem::segmentLabels)
        .operation("GenerateMesh", &RewardGageSystem::GenerateMesh)
        .operation("WatchVideoButtonClicked", &RewardGageSystem::WatchVideoButtonClicked)
        .operation("OnRewardClick", &RewardGageSystem::OnRewardClick)
        .operation("OnRewardSucces", &RewardGageSystem::OnRewardSucces)
        .operation("OnNoThanks", &RewardGageSystem::OnNoThanks)
        .operation("OnClaim", &RewardGageSystem::OnClaim)
        .operation("voidContinueButtonCallback", &RewardGageSystem::voidContinueButtonCallback)
        .operation("Reset", &RewardGageSystem::Reset)
        .operation("SetEarnedCoins", &RewardGageSystem::SetEarnedCoins);
}
void RewardGageSystem::awake() { engine::Application::setTargetFrameRate(60); }

void RewardGageSystem::start() {
    // The wheel's buttons need the world's press dispatcher; it is made on first use.
    engine::UiSystem::of(world());
    GenerateMesh();
}

// Prepares a fresh result each time the wheel is switched on. earnedCoins is left alone, so its
// value has to come from SetEarnedCoins or the field itself.
void RewardGageSystem::onEnable() {
    show(coin1xAnimation, false);
    show(coin2xAnimation, false);
    if (Needle* n = needle.get()) n->canRotate = true;
    // A new result: the wheel pays again, and nothing is won yet.
    payoutStarted_ = false;
    if (CoinHandler* effect = coinHandler.get())
        if (NoIncreamentor* won = effect->noIncreamentor.get())
            if (engine::Label* figure = won->goldText.get()) figure->setText("0");
    for (auto& button : payoutButtons)
        if (engine::Button* b = button.get()) b->interactable = true;
}

void RewardGageSystem::lateUpdate() { highlightLabels(); }

void RewardGageSystem::highlightLabels() {
    int current = GetCurrentTriangleIndex();
    if (engine::GameObject* parent = multiplierTextsParent.get()) {
        int k = 0;
        for (engine::Transform* child : parent->transform().children()) {
            if (engine::Label* label = child->gameObject().getComponent<engine::Label>()) {
                bool highlighted = k == current;
                label->color = highlighted ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
                label->fontSize = highlighted ? 40.0f : 36.0f;
            }
            // Counts children without a label too, so that child i still stands for segment i.
            ++k;
        }
    }
    // The list may be shorter or longer than the segments: each label is read only at its own
    // index, so a segment without a label leaves every label plain.
    for (size_t i = 0; i < segmentLabels.size(); ++i) {
        engine::Label* label = segmentLabels[i].get();
        if (!label) continue;
        bool highlighted = current >= 0 && static_cast<size_t>(current) == i;
        label->bold = highlighted;
        label->color = highlighted ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
    }
}

// Lays the segments side by side from angle 0, each taking its percentage of totalAngle. With 180
// degrees and percentages 20, 30 and 50 the widths are 36, 54 and 90, starting at 0, 36 and 90.
// Percentages that add up to more than 100 are cut to what remains, so later segments may get
// width 0.
void RewardGageSystem::GenerateMesh() {
    vertices.clear();
    triangles.clear();
    colors.clear();
    const float T = totalAngle;
    float A = 0;
    int offset = 0;
    std::vector<size_t> verticesPerSegment;
    for (size_t i = 0; i < rewardTrianglesData.size(); ++i) {
        const TriangleData& segment = rewardTrianglesData[i];
        // std::clamp needs its lower bound not above its upper one; the max keeps that true for a
        // negative totalAngle.
        float remaining = std::clamp(T - A, 0.0f, std::max(T, 0.0f));
        float width = std::min(T * segment.anglePercent / 100.0f, remaining);
        bool last = i + 1 == rewardTrianglesData.size();
        // The last segment takes whatever is left, so the fan always closes at totalAngle.
        Triangle piece(resolution, radius, last ? remaining : width, std::min(T, A));
        vertices.insert(vertices.end(), piece.GetVertices().begin(), piece.GetVertices().end());
        colors.insert(colors.end(), static_cast<size_t>(std::max(resolution, 0)), segment.color);
        // Each piece numbers its vertices from 0, so its indices are shifted past the vertices
        // already stored: after a first piece of 10 vertices, index 2 of the second becomes 12.
        for (int index : piece.GetTriangles()) triangles.push_back(index + offset);
        offset += static_cast<int>(piece.GetVertices().size());
        verticesPerSegment.push_back(piece.GetVertices().size());
        A += width;
    }
    fillWheelMesh(verticesPerSegment);
}

void RewardGageSystem::fillWheelMesh(const std::vector<size_t>& verticesPerSegment) {
    engine::UiMesh* mesh = wheelMesh.get();
    if (!mesh) return;
    // `colors` holds resolution entries per segment, which falls short of the vertices when
    // resolution is below 3; the mesh needs exactly one per vertex.
    std::vector<engine::Color> meshColors;
    // Entry i of verticesPerSegment was pushed for rewardTrianglesData[i], so both share the
    // index. With resolution 2 a segment has 3 vertices and gets 3 colours here, against 2 in
    // `colors`.
    for (size_t i = 0; i < verticesPerSegment.size(); ++i)
        meshColors.insert(meshColors.end(), verticesPerSegment[i], rewardTrianglesData[i].color);
    std::vector<engine::Vector2> points;
    points.reserve(vertices.size());
    for (const engine::Vector3& v : vertices) points.push_back({v.x, v.y});
    mesh->setGeometry(std::move(points), triangles, std::move(meshColors));
}

// Adds up the same percentage widths as GenerateMesh and stops at the first boundary above the
// angle. With 20, 30 and 50 percent of 180 the boundaries are 36, 90 and 180: angle 36 is not
// below 36, so it belongs to segment 1. A missing needle counts as angle 0.
int RewardGageSystem::GetCurrentTriangleIndex() const {
    if (rewardTrianglesData.empty()) return -1;
    const Needle* n = needle.get();
    float angle = n ? n->GetAngle() : 0;
    float boundary = 0;
    for (size_t i = 0; i < rewardTrianglesData.size(); ++i) {
        boundary += rewardTrianglesData[i].anglePercent * totalAngle / 100.0f;
        if (angle < boundary) return static_cast<int>(i);
    }
    // Reached at or past the final boundary, such as angle 180 above, or when the percentages add
    // up to less than 100; GenerateMesh likewise stretches the last segment over the rest.
    return static_cast<int>(rewardTrianglesData.size()) - 1;
}

// Multiplies afresh on each call, so the result follows the needle: multiplier 3 with 50 earned
// coins gives 150. A plain int product that overflowed would be undefined behaviour, hence
// saturatingProduct.
int RewardGageSystem::GetRewardCoins() {
    videoPayout_ = false;
    int index = GetCurrentTriangleIndex();
    payout_ = index >= 0 && static_cast<size_t>(index) < rewardTrianglesData.size()
                  ? saturatingProduct(rewardTrianglesData[static_cast<size_t>(index)].multiplier, earnedCoins)
                  : 0;
    return payout_;
}

bool RewardGageSystem::refuseSecondPayout(const char* what) const {
    if (!payoutStarted_) return false;
    engine::Log::write(std::string("The reward is already being paid; ") + what + " is ignored");
    return true;
}

void RewardGageSystem::WatchVideoButtonClicked() {
    if (refuseSecondPayout("the video button")) return;
    MenuAdverts* adverts = MenuAdverts::current();
    if (!adverts || !adverts->isAdReady()) {
        if (HudMenuManager* hud = HudMenuManager::Instance.get()) show(hud->noVideoPopup, true);
        return;
    }
    // The multiplier is read only after the video ends, so the needle must stop now for the payout
    // to match the segment at the press.
    if (Needle* n = needle.get()) n->Stop();
    OnRewardClick();
}

void RewardGageSystem::OnRewardClick() {
    MenuAdverts* adverts = MenuAdverts::current();
    if (!adverts) return;
    // The video may end after the wheel is gone; the handle then reads as empty.
    engine::Handle<RewardGageSystem> self(this);
    adverts->ShowRewardBasedVideo([self](bool success) {
        if (RewardGageSystem* wheel = self.get()) wheel->OnRewardSucces(success);
    });
}

void RewardGageSystem::OnRewardSucces(bool success) {
    if (!success) return;  // nothing paid; the needle stays stopped until Reset
    // payoutStarted_ is still false while the video runs, so another payout may have started in
    // the meantime; this second test catches that.
    if (refuseSecondPayout("a second video reward")) return;
    videoPayout_ = true;
    int coins = GetRewardCoins();
    if (onWatchVideoButtonClicked) onWatchVideoButtonClicked(coins);
    startPayout(coins, true);
}

void RewardGageSystem::OnNoThanks() {
    if (refuseSecondPayout("No thanks")) return;
    startPayout(static_cast<int>(MConstants::TotalReward), false);
}

void RewardGageSystem::OnClaim() {
    if (refuseSecondPayout("Claim")) return;
    startPayout(200, false);
}

// Only stops the needle: no payout starts, and later presses are still accepted.
void RewardGageSystem::voidContinueButtonCallback() {
    if (Needle* n = needle.get()) n->Stop();
}

// Lets the needle swing again, for instance after a video that was not completed. payoutStarted_
// is not cleared, so a result already paid cannot be paid again.
void RewardGageSystem::Reset() {
    if (Needle* n = needle.get()) n->canRotate = true;
}

int RewardGageSystem::currentMultiplier() const {
    const int index = GetCurrentTriangleIndex();
    return index < 0 ? 0 : rewardTrianglesData[static_cast<size_t>(index)].multiplier;
}

// The flag is set before anything else, so that a press arriving while the routine waits is
// refused. Stop is skipped when the needle is already marked as not turning.
void RewardGageSystem::startPayout(int coins, bool boosted) {
    payoutStarted_ = true;
    if (Needle* n = needle.get(); n && n->canRotate) n->Stop();
    for (auto& button : payoutButtons)
        if (engine::Button* b = button.get()) b->interactable = false;
    startRoutine(countCoinsIn(coins, boosted));
}

engine::Routine RewardGageSystem::countCoinsIn(int coins, bool boosted) {
    if (CoinHandler* effect = coinHandler.get()) effect->OnGoldAddition(coins, boosted);
    if (boosted) {
        co_await engine::WaitForSeconds{0.1f};
        show(coin1xAnimation, false);
        show(coin2xAnimation, true);
    } else {
        show(coin1xAnimation, true);
        show(coin2xAnimation, false);
    }
    sayAmount(boosted ? coin2xAnimation.get() : coin1xAnimation.get(), boosted ? coin2xText : coin1xText, coins);
    co_await engine::WaitForSeconds{1.5f};
    if (SlidingNumber* counter = animatorScript.get()) counter->AddToNumber(static_cast<float>(coins));
    // Must run before the coins are added below, since the counter is given the old total together
    // with the amount, say 500 and 200.
    if (NumberAnimatorScript* balance = balanceCounter.get())
        if (PlayerDataController* store = PlayerDataController::Instance.get(); store && store->playerData)
            balance->AddRemoveGold(coins, store->playerData->TotalCoin);
    co_await engine::WaitForSeconds{1.5f};
    // Add first, then save, so that the save includes the new total; the hub moves on only after
    // that. Without a store nothing is credited, but the hub still goes to the next race.
    if (PlayerDataController* store = PlayerDataController::Instance.get(); store && store->playerData) {
        addSaturating(store->playerData->TotalCoin, coins);
        store->Save();
    }
    if (MenuHub* hub = MenuHub::current()) {
        hub->RefreshData();
        hub->ReplayGame();
    }
}

// Works on a copy, so the template keeps its mark for the next payout. "+{coins} coins" with 200
// becomes "+200 coins"; only the first mark is replaced, and a text without one is shown as it is.
void RewardGageSystem::sayAmount(engine::GameObject* effect, const std::string& text, int coins) {
    engine::Label* label = effect ? effect->getComponent<engine::Label>() : nullptr;
    if (!label) return;
    std::string said = text;
    const std::string mark = "{coins}";
    if (auto at = said.find(mark); at != std::string::npos) said.replace(at, mark.size(), std::to_string(coins));
    label->setText(said);
}

void WatchVideoButton::reflect(engine::TypeBuilder<WatchVideoButton>& type) {
    type.field("rewardGage", &WatchVideoButton::rewardGage)
        .field("coinAmountText", &WatchVideoButton::coinAmountText)
        .field("multiplierText", &WatchVideoButton::multiplierText)
        .operation("ButtonClickedCallback", &WatchVideoButton::ButtonClickedCallback);
}
// Polled every update so that the figure follows the swinging needle.
void WatchVideoButton::update() {
    RewardGageSystem* wheel = rewardGage.get();
    engine::Label* text = coinAmountText.get();
    if (wheel && text) text->setText(std::to_string(wheel->GetRewardCoins()));
    if (engine::Label* multiplier = multiplierText.get(); wheel && multiplier)
        multiplier->setText("x" + std::to_string(wheel->currentMultiplier()));
}

void WatchVideoButton::ButtonClickedCallback() {
    if (RewardGageSystem* wheel = rewardGage.get()) wheel->WatchVideoButtonClicked();
}

void ContinueButton::reflect(engine::TypeBuilder<ContinueButton>& type) {
    type.field("rewardGage", &ContinueButton::rewardGage).field("coinAmountText", &ContinueButton::coinAmountText);
}
void ContinueButton::update() {
    RewardGageSystem* wheel = rewardGage.get();
    engine::Label* text = coinAmountText.get();
    if (wheel && text) text->setText(std::to_string(wheel->earnedCoins));
}

}  // namespace game
