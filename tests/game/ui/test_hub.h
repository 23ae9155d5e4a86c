// A stand-in for the hub with the fields and operations the menus reach by name. It records
// every operation called on it, in order, with its argument.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/source/audio_clip_asset.h"
#include "engine/audio/source/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/ui/label.h"
#include "game/ui/sliding_number.h"

namespace game::test {

class TestHub : public engine::Component {
public:
    engine::Handle<engine::AudioSource> gameEffectAudioSource;
    std::shared_ptr<engine::AudioClipAsset> LooseSounds;
    engine::Handle<SlidingNumber> goldValueSlider;
    engine::Handle<engine::Label> totalStars;
    engine::Handle<engine::GameObject> TutorialPanel;

    std::vector<std::string> calls;

    void RefreshData() { calls.push_back("RefreshData"); }
    void ReplayGame() { calls.push_back("ReplayGame"); }
    void showSubMenu(int menu) { calls.push_back("showSubMenu " + std::to_string(menu)); }
    void CloseSubMenu() { calls.push_back("CloseSubMenu"); }

    size_t count(const std::string& call) const;

    static void reflect(engine::TypeBuilder<TestHub>& type);
};

}  // namespace game::test
