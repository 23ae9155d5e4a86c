// An advertising layer for the menu tests: says what is loaded and records what is asked.
#pragma once

#include <functional>

#include "game/shared/menu_adverts.h"

namespace game::test {

class FakeAdverts final : public MenuAdverts {
public:
    bool interstitialLoaded = false;
    bool videoReady = false;
    int interstitialsShown = 0;
    int videosShown = 0;
    int bannerCalls = 0;
    std::function<void(bool)> pendingVideo;  // the result listener of the last video

    FakeAdverts() { install(this); }
    ~FakeAdverts() override { install(nullptr); }

    bool isInterstitialAdAvaible() const override { return interstitialLoaded; }
    void ShowGamePlayInterstitialAd() override { ++interstitialsShown; }
    bool isAdReady() const override { return videoReady; }
    void ShowRewardBasedVideo(std::function<void(bool)> onResult) override {
        ++videosShown;
        pendingVideo = std::move(onResult);
    }
    void RequestBanner() override { ++bannerCalls; }
    void setPosition(bool) override { ++bannerCalls; }
    void RemoveBanner() override { ++bannerCalls; }
};

}  // namespace game::test
