// The hub of the game scene, reached through Instance. This file holds the fields that the
// racers, sections, finish and levels read, and the form changes they call. The race flow
// around them (set-up, start, menus, replay) joins the same class.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/source/audio_clip_asset.h"
#include "engine/audio/source/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace game {

class AiController;
class Playercamera;

class GameManager : public engine::Component {
public:
    static inline engine::Handle<GameManager> Instance;

    bool isGameOver = false;
    engine::Handle<engine::AudioSource> gameEffectAudioSource;
    engine::Handle<engine::GameObject> TutorialPanel;
    engine::Handle<engine::Label> Tutorial;
    engine::Handle<engine::Label> Hint;
    std::vector<engine::Handle<engine::Button>> gameplaybtn;
    std::vector<engine::Handle<engine::GameObject>> Playerlist;
    std::vector<engine::Handle<AiController>> Lane1Ailist;
    std::vector<engine::Handle<AiController>> Lane2Ailist;
    engine::Handle<Playercamera> Currentplycam;
    engine::Handle<engine::Button> TutorialBtn;
    std::shared_ptr<engine::AudioClipAsset> TransformSound;
    std::vector<std::shared_ptr<engine::AudioClipAsset>> BgSounds;
    std::shared_ptr<engine::AudioClipAsset> WinSounds;

    void awake() override;

    // Player form change; playerindex is VehicleType - 1 of the wanted form.
    void Transformation(int playerindex);
    // Rival form change at the rival's position, in lane 1 or (any other value) lane 2.
    void AiTransformation(int AiVehilesindex, engine::Vector3 Aipossition, int Lane);
    // Marks a form button as the current form's one: enlarged and not clickable.
    void Resetbtn(engine::Button* currentbtn);
    // Remembers the button a tutorial stop points at.
    void Freezvehile(engine::Button* currentBtn);
    void SwitchWeapon(bool isFpsWeapon);

    // The result calls of a race. A completed level advances the save record's level numbers;
    // a lost one shows the player's fail face.
    void OnGameComplete();
    void OnGameFail();

    static void reflect(engine::TypeBuilder<GameManager>& type);
};

// Shows or hides a button's object.
void setShown(engine::Button* button, bool shown);
// The first child of an object (a form button's pointer marker), or nullptr.
engine::GameObject* firstChild(engine::GameObject& object);
// Plays a state on an animator when there is one.
void playState(engine::Animator* animator, const char* state);

}  // namespace game
