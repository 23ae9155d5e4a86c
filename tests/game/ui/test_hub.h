// A stand-in for the hub: the MenuHub the menus call, with the hub's field names for scene
// wiring. It records every operation called on it, in order, with its argument.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/source/audio_clip_asset.h"
#include "engine/audio/source/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/ui/label.h"
#include "game/shared/menu_hub.h"
#include "game/ui/sliding_number.h"

namespace game::test {

class TestHub : public engine::Component, public MenuHub {
public:
    engine::Handle<engine::AudioSource> gameEffectAudioSource;
    std::shared_ptr<engine::AudioClipAsset> LooseSounds;
    engine::Handle<SlidingNumber> goldValueSlider;
    engine::Handle<engine::Label> totalStars;
    engine::Handle<engine::GameObject> TutorialPanel;

    std::vector<std::string> calls;

    void RefreshData() override { calls.push_back("RefreshData"); }
    void ReplayGame() override { calls.push_back("ReplayGame"); }
    void showSubMenu(int menu) override { calls.push_back("showSubMenu " + std::to_string(menu)); }
    void CloseSubMenu() override { calls.push_back("CloseSubMenu"); }
    void refreshDataAfter(float delay) override { invoke("RefreshData", delay); }
    engine::GameObject* tutorialPanel() const override { return TutorialPanel.get(); }
    engine::Component* coinCounter() const override { return goldValueSlider.get(); }
    engine::AudioSource* effectsSource() const override { return gameEffectAudioSource.get(); }
    std::shared_ptr<engine::AudioClipAsset> losingSound() const override { return LooseSounds; }

    size_t count(const std::string& call) const;

    static void reflect(engine::TypeBuilder<TestHub>& type);
};

}  // namespace game::test
