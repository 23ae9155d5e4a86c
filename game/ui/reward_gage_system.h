// The reward wheel on the result screen: a fan of segments, each worth a coin multiplier, and
// a swinging needle. A completed rewarded video pays the level's coins times the multiplier
// under the needle; the two plain buttons pay a fixed amount. Every payout rolls the coin
// counter, adds the coins to the balance, saves and moves on to the next race.
//
// One payout per result: once one has started, further payout presses are refused (and the
// designer's payoutButtons stop taking presses) until the wheel is shown again. Any payout stops
// the needle where it is, so the wheel no longer swings past the choice made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_mesh.h"
#include "game/ui/needle.h"
#include "game/ui/sliding_number.h"
#include "game/ui/wheel_segment.h"

namespace game {

class CoinHandler;
class GameOverMenuManager;
class NumberAnimatorScript;

class RewardGageSystem : public engine::Component {
public:
    engine::Handle<engine::GameObject> multiplierTextsParent;  // child i labels segment i
    engine::Handle<Needle> needle;
    int resolution = 10;  // vertices per segment; at least 3 are made
    float radius = 1;
    float multiplierTextScaleFactor = 1;    // kept for the designer; not used
    float multiplierTextDistanceRatio = 1;  // kept for the designer; not used
    float totalAngle = 180;
    std::vector<TriangleData> rewardTrianglesData;
    // The wheel's geometry for a renderer, rebuilt by GenerateMesh.
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    std::vector<engine::Color> colors;
    int earnedCoins = 0;
    std::function<void(int)> onContinueButtonClicked;    // never called
    std::function<void(int)> onWatchVideoButtonClicked;  // told a video payout
    engine::Handle<engine::GameObject> coin2xAnimation;
    engine::Handle<engine::GameObject> coin1xAnimation;
    engine::Handle<GameOverMenuManager> gameOverScript;  // kept for the designer; not used
    engine::Handle<SlidingNumber> animatorScript;
    std::vector<engine::Handle<engine::Button>> payoutButtons;
    // Optional effects of a payout: the coins won rolling up from 0 with their coin effect, and
    // the balance rolling up to its new value, both on the result screen.
    engine::Handle<CoinHandler> coinHandler;
    engine::Handle<NumberAnimatorScript> balanceCounter;
    // What the coin effects' labels say while they show; {coins} stands for the amount paid.
    std::string coin1xText = "+{coins} coins";
    std::string coin2xText = "+{coins} bonus coins!";
    // Draws the wheel: GenerateMesh puts the fan into it, each segment in its colour. Optional.
    engine::Handle<engine::UiMesh> wheelMesh;
    // Label i names segment i; the one under the needle is bold and white, the rest plain grey.
    std::vector<engine::Handle<engine::Label>> segmentLabels;

    void awake() override;
    void start() override;
    void onEnable() override;
    // After every update, so the highlight shows the segment the needle was turned to this frame.
    void lateUpdate() override;

    void GenerateMesh();
    // multiplier under the needle x earnedCoins; 0 without segments.
    int GetRewardCoins();
    // The multiplier of the segment under the needle; 0 without segments.
    int currentMultiplier() const;
    int GetEarnedCoins() const { return earnedCoins; }
    void SetEarnedCoins(int coins) { earnedCoins = coins; }
    // The segment under the needle: the first whose running boundary lies above the needle's
    // angle, else the last; -1 without segments.
    int GetCurrentTriangleIndex() const;

    void WatchVideoButtonClicked();
    void OnRewardClick();
    void OnRewardSucces(bool success);
    void OnNoThanks();
    void OnClaim();
    void voidContinueButtonCallback();
    void Reset();

    bool payoutStarted() const { return payoutStarted_; }

    static void reflect(engine::TypeBuilder<RewardGageSystem>& type);

private:
    // Refuses (with a log line) a payout press made after one has started.
    bool refuseSecondPayout(const char* what) const;
    void startPayout(int coins, bool boosted);
    engine::Routine countCoinsIn(int coins, bool boosted);
    // Writes `text`, {coins} replaced by `coins`, into the effect's label.
    static void sayAmount(engine::GameObject* effect, const std::string& text, int coins);
    void highlightLabels();
    // The fan in the mesh widget's terms: its points and one colour per point by segment.
    void fillWheelMesh(const std::vector<size_t>& verticesPerSegment);

    bool videoPayout_ = false;  // set while a video payout is prepared
    int payout_ = 0;            // the last payout computed
    bool payoutStarted_ = false;
};

// The video button shows the video payout; the continue button the base coins.
class WatchVideoButton : public engine::Component {
public:
    engine::Handle<RewardGageSystem> rewardGage;
    engine::Handle<engine::Label> coinAmountText;
    // Shows the multiplier the video would pay ("x3"). Optional.
    engine::Handle<engine::Label> multiplierText;
    std::function<void(int)> onWatchVideoButtonClicked;  // not used

    void update() override;
    void ButtonClickedCallback();

    static void reflect(engine::TypeBuilder<WatchVideoButton>& type);
};

class ContinueButton : public engine::Component {
public:
    engine::Handle<RewardGageSystem> rewardGage;
    engine::Handle<engine::Label> coinAmountText;

    void update() override;

    static void reflect(engine::TypeBuilder<ContinueButton>& type);
};

// Marks the plain coin effect's object in the scene.
class coin1xAnimation : public engine::Component {};

}  // namespace game
