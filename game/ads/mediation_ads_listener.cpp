/*
 * Each kind of advert follows the same cycle: a Request method prepares a view or a listener,
 * attaches reactions and starts a load, and the reactions then adjust a failure count, update
 * shared flags such as MConstants::adViewed, or ask again. The cycle begins in loadAds, which
 * queues LoadAdsNow. Banner and native views are replaced at each request and matched by id, while
 * the interstitial and the rewarded video belong to the SDK, so only a listener on them is
 * swapped. awake must run first, since it supplies the queue the reactions go through.
 */
#include "game/ads/mediation_ads_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ad_analytics.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ads_manager.h"
#include "game/ads/internet_check.h"
#include "game/ads/main_thread_queue.h"
#include "game/race/m_constants.h"

namespace game {
namespace {
const std::string tag() { return adsdk::AdSdk::logTag(); }
const char* yesNo(bool value) { return value ? "True" : "False"; }
void log(const std::string& line) { engine::Log::write(line); }
}  // namespace

// The strings later given to invoke and cancelInvoke, such as "RequestBannerAd" and "SetFalse",
// are the names registered here, so renaming an operation means changing both places.
void MediationAdsListener::reflect(engine::TypeBuilder<MediationAdsListener>& type) {
    type.field("showBannerOnLoad", &MediationAdsListener::showBannerOnLoad)
        .field("loadRewardedAd", &MediationAdsListener::loadRewardedAd)
        .operation("loadAds", &MediationAdsListener::loadAds)
        .operation("RequestBannerAd", &MediationAdsListener::RequestBannerAd)
        .operation("ShowBannerAd", &MediationAdsListener::ShowBannerAd)
        .operation("HideBannerAd", &MediationAdsListener::HideBannerAd)
        .operation("setPosition", &MediationAdsListener::setPosition)
        .operation("RequestNativeBannerAd", &MediationAdsListener::RequestNativeBannerAd)
        .operation("ShowNativeBannerAd", &MediationAdsListener::ShowNativeBannerAd)
        .operation("HideNativeBannerAd", &MediationAdsListener::HideNativeBannerAd)
        .operation("RequestInterstitial", &MediationAdsListener::RequestInterstitial)
        .operation("ShowInterstitialAd", &MediationAdsListener::ShowInterstitialAd)
        .operation("RequestRewardedAd", &MediationAdsListener::RequestRewardedAd)
        .operation("ShowRewardedAd", &MediationAdsListener::ShowRewardedAd)
        .operation("SetFalse", &MediationAdsListener::SetFalse);
    type.delayedCalls({"SetFalse"});
}

// dispatcher_ is null until this runs, and loadAds and the handlers use it unchecked, so nothing
// may be requested earlier.
void MediationAdsListener::awake() {
    instance = this;
    MainThreadQueue* queue = gameObject().getComponent<MainThreadQueue>();
    if (!queue) queue = &gameObject().addComponent<MainThreadQueue>();
    dispatcher_ = queue->dispatcher();
}

// The views go with the driver, and the shared adverts stop calling it.
void MediationAdsListener::onDestroy() {
    bannerAdView.destroy();
    nativeAdView.destroy();
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    // A listener id means something only to the SDK it was registered with, so it is removed only
    // while that SDK is still the current one; a pointer to an earlier SDK is compared but not
    // followed. Id 0 stands for no listener.
    if (sdk && sdk == interstitialSdk_ && interstitialListener_)
        sdk->interstitial().removeListener(interstitialListener_);
    if (sdk && sdk == rewardedSdk_ && rewardedListener_) sdk->rewarded().removeListener(rewardedListener_);
    interstitialListener_ = rewardedListener_ = 0;
}

// The returned function holds the dispatcher and a handle, not a bare pointer to this component.
// The handle is resolved when the queue drains, so an event that arrives just before the component
// is destroyed ends at the null check instead of calling a dead object. The const_cast is needed
// because this method is const while reactions change the driver.
std::function<void()> MediationAdsListener::onMain(std::function<void(MediationAdsListener&)> reaction) const {
    return [queue = dispatcher_, self = engine::Handle<MediationAdsListener>(const_cast<MediationAdsListener*>(this)),
            reaction = std::move(reaction)] {
        queue->post([self, reaction] {
            if (MediationAdsListener* driver = self.get()) reaction(*driver);
        });
    };
}

// Works like onMain, but also copies the error into the queued work, because the reference given
// to the handler need not outlive the network's call.
std::function<void(const adsdk::AdError&)> MediationAdsListener::onMainWithError(
    std::function<void(MediationAdsListener&, const adsdk::AdError&)> reaction) const {
    return [queue = dispatcher_, self = engine::Handle<MediationAdsListener>(const_cast<MediationAdsListener*>(this)),
            reaction = std::move(reaction)](const adsdk::AdError& error) {
        queue->post([self, reaction, error] {
            if (MediationAdsListener* driver = self.get()) reaction(*driver, error);
        });
    };
}

// The member pointer says which view slot to look at, and the id is the one that slot held at the
// request. If view 7 reports a failure after RequestBannerAd has put view 8 in bannerAdView, 8
// differs from 7, so the late failure cannot schedule a retry that would destroy the new view.
std::function<void()> MediationAdsListener::onMainForView(adsdk::AdView MediationAdsListener::*view, std::uint64_t id,
                                                          std::function<void(MediationAdsListener&)> reaction) const {
    return onMain([view, id, reaction = std::move(reaction)](MediationAdsListener& driver) {
        if ((driver.*view).id() == id) reaction(driver);
    });
}

std::function<void(const adsdk::AdError&)> MediationAdsListener::onMainForViewWithError(
    adsdk::AdView MediationAdsListener::*view, std::uint64_t id,
    std::function<void(MediationAdsListener&, const adsdk::AdError&)> reaction) const {
    return onMainWithError(
        [view, id, reaction = std::move(reaction)](MediationAdsListener& driver, const adsdk::AdError& error) {
            if ((driver.*view).id() == id) reaction(driver, error);
        });
}

// A missing probe component counts as offline, so neither LoadAdsNow nor mayRequest lets a load
// through.
bool MediationAdsListener::online() const {
    InternetCheck* probe = InternetCheck::Instance.get();
    return probe && probe->isInternetAvailable;
}

// With no AdsManager alive, adverts count as not removed.
bool MediationAdsListener::adsRemoved() const {
    AdsManager* facade = AdsManager::instance.get();
    return facade && facade->removeAds;
}

// ---- initial loading ----

void MediationAdsListener::loadAds() {
    // Set at once, before the queued work runs, so a Show call arriving in between may already
    // request a view.
    networkStarted_ = true;
    dispatcher_->post([self = engine::Handle<MediationAdsListener>(this)] {
        if (MediationAdsListener* driver = self.get()) driver->LoadAdsNow();
    });
}

// Offline, this ends with nothing loaded and no retry set; networkStarted_ stays true, so a later
// ShowBannerAd or ShowNativeBannerAd can still ask for its view once the probe reports a
// connection. A player who has removed adverts gets just the rewarded video, and that only if
// loadRewardedAd is set.
void MediationAdsListener::LoadAdsNow() {
    if (!online()) return;
    if (!adsRemoved()) {
        RequestBannerAd();
        RequestInterstitial();
    }
    if (loadRewardedAd) RequestRewardedAd();
    if (!adsRemoved()) {
        RequestNativeBannerAd();
        // Keeps the native view out of sight while it loads; it then waits for ShowNativeBannerAd.
        nativeAdView.hide();
    }
}

// ---- banner ----

void MediationAdsListener::RequestBannerAd() {
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    if (!sdk) return;
    cancelInvoke("RequestBannerAd");  // a retry still waiting is this request
    bannerAdView.destroy();
    bannerAdView = sdk->createBanner(adsdk::BannerSize::Standard, adsdk::BannerPosition::Bottom,
                                     adsdk::HorizontalAlignment::Centre);
    adsdk::AdView MediationAdsListener::*view = &MediationAdsListener::bannerAdView;
    // Read after createBanner, because the reactions must carry the new view's id; with the
    // destroyed view's id they would drop the new banner's events.
    std::uint64_t id = bannerAdView.id();
    adsdk::ViewHandlers handlers;
    handlers.loaded = onMainForView(view, id, [](MediationAdsListener& d) {
        d.bannerRetryAttempt = 0;
        log(tag() + "OnBannerAdLoaded");
        // Checked when the load arrives, not when it was requested, so adverts removed in the
        // meantime keep the new banner hidden.
        if (!d.showBannerOnLoad || d.adsRemoved()) d.bannerAdView.hide();
    });
    handlers.failedToLoad = onMainForViewWithError(view, id, [](MediationAdsListener& d, const adsdk::AdError& e) {
        // The counter is passed by reference, so a first failure raises it from 0 to 1 and the
        // next request follows after 2 s.
        d.scheduleViewRetry(d.bannerRetryAttempt, "RequestBannerAd");
        log(tag() + "Banner ad Load to Failed with error code: " + e.text());
    });
    handlers.opened = onMainForView(view, id, [](MediationAdsListener&) {
        MConstants::adViewed = true;
        log(std::string("Banner_OnAdOpen ") + yesNo(MConstants::adViewed));
    });
    handlers.failedToOpen = onMainForViewWithError(view, id, [](MediationAdsListener&, const adsdk::AdError& e) {
        log(tag() + "Banner ad Open to Failed with error code: " + e.text());
    });
    handlers.closed = onMainForView(view, id, [](MediationAdsListener& d) {
        // The flag is cleared half a second later, so the line logged next still shows its value
        // from before the reset.
        d.invoke("SetFalse", 0.5f);
        log(std::string("OnBannerAdClosed ") + yesNo(MConstants::adViewed));
    });
    // The handlers go on before the load starts, so that an early answer finds them in place.
    bannerAdView.setHandlers(std::move(handlers));
    bannerAdView.load();
    log(tag() + "Request_Banner ");
}

// An existing banner is shown and reported. Otherwise this call only starts a request, and whether
// the banner then appears is decided in the loaded reaction by showBannerOnLoad and adsRemoved.
void MediationAdsListener::ShowBannerAd() {
    if (bannerAdView.exists()) {
        bannerAdView.show();
        ad_analytics::reportAdvertShown();
    } else if (mayRequest()) {  // a network that has not started would refuse the load
        RequestBannerAd();
    }
}

void MediationAdsListener::HideBannerAd() {
    if (bannerAdView.exists()) bannerAdView.hide();
}

void MediationAdsListener::setPosition(bool) {
    if (bannerAdView.exists()) bannerPosition = adsdk::BannerPosition::Bottom;
}

// ---- native ----

void MediationAdsListener::RequestNativeBannerAd() {
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    if (!sdk) return;
    cancelInvoke("RequestNativeBannerAd");
    nativeAdView.destroy();
    adsdk::NativeLayout layout;
    layout.alignment = adsdk::HorizontalAlignment::Left;
    layout.offsetX = 0;
    layout.offsetY = 0;
    layout.width = 460;
    layout.height = 400;
    nativeAdView = sdk->createNative(layout);
    nativeAdView.setBackgroundColor({0.5f, 0.5f, 0.5f, 1.0f});
    adsdk::AdView MediationAdsListener::*view = &MediationAdsListener::nativeAdView;
    std::uint64_t id = nativeAdView.id();
    adsdk::ViewHandlers handlers;
    handlers.loaded = onMainForView(view, id, [](MediationAdsListener& d) {
        d.nativeRetryAttempt = 0;
        log("Hide ad");
        MConstants::ISNATIVE_AD_LOADED = true;
        d.nativeAdView.hide();
    });
    handlers.failedToLoad = onMainForViewWithError(view, id, [](MediationAdsListener& d, const adsdk::AdError& e) {
        log(tag() + "Native ad failed to load with error code: " + e.text());
        d.scheduleViewRetry(d.nativeRetryAttempt, "RequestNativeBannerAd");
    });
    nativeAdView.setHandlers(std::move(handlers));
    nativeAdView.load();
    log(tag() + "Request_Native ");
}

// With no view yet, this only starts a load, and the loaded reaction leaves the view hidden, so
// the advert appears on a later call.
void MediationAdsListener::ShowNativeBannerAd() {
    if (nativeAdView.exists()) {
        nativeAdView.show();
        ad_analytics::reportAdvertShown();
    } else if (mayRequest()) {
        RequestNativeBannerAd();
    }
}

void MediationAdsListener::HideNativeBannerAd() {
    if (nativeAdView.exists()) nativeAdView.hide();
}

// ---- interstitial ----

float MediationAdsListener::retryDelaySeconds(int failures) {
    // The clamp keeps the exponent between 0 and 6: 3 failures give 8 s, 9 are treated as 6 and
    // give 64 s, and 0 or a negative count gives 1 s.
    return std::pow(2.0f, static_cast<float>(std::min(6, std::max(0, failures))));
}

// Both full-screen adverts raise this one count before the delay is worked out: from 0, an
// interstitial failure waits 2 s and a rewarded failure right after it waits 4 s. A successful
// load of either sets the count back to 0.
void MediationAdsListener::scheduleFullScreenRetry(const char* operation) {
    retryAttempt += 1;
    invoke(operation, retryDelaySeconds(retryAttempt));
}

// A failed view is asked for again after the full-screen adverts' delays, with a count of its
// own, so a network that fails every load at once gets one request a minute, not a storm.
void MediationAdsListener::scheduleViewRetry(int& failures, const char* operation) {
    failures += 1;
    invoke(operation, retryDelaySeconds(failures));
}

void MediationAdsListener::RequestInterstitial() {
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    if (!sdk) return;
    adsdk::FullScreenAd& ad = sdk->interstitial();
    // The same interstitial serves request after request, so the old listener comes off before a
    // new one goes on; otherwise each reload would add another and one close event would be
    // handled several times.
    if (interstitialListener_ && interstitialSdk_ == sdk) ad.removeListener(interstitialListener_);
    adsdk::FullScreenHandlers handlers;
    handlers.loaded = onMain([](MediationAdsListener& d) {
        d.retryAttempt = 0;
        d.isInterstitialAdAvaible = true;
    });
    handlers.loadFailed = onMainWithError([](MediationAdsListener& d, const adsdk::AdError& e) {
        d.isInterstitialAdAvaible = false;
        d.scheduleFullScreenRetry("RequestInterstitial");
        log(tag() + "Interstitial ad Load Failed  with error code: " + e.text());
    });
    handlers.opened = onMain([](MediationAdsListener&) {
        MConstants::adViewed = true;
        log(std::string("InterstitialStaticOpen ") + yesNo(MConstants::adViewed));
    });
    handlers.openFailed = onMainWithError([](MediationAdsListener& d, const adsdk::AdError& e) {
        // A failed opening asks for a new load at once and leaves retryAttempt alone; only a
        // failed load goes through the growing delays.
        d.RequestInterstitial();
        log(tag() + "Interstitial ad Open Failed  with error code: " + e.text());
    });
    handlers.closed = onMain([](MediationAdsListener& d) {
        // Cleared straight away here, without the half-second wait the banner uses, and before the
        // next load is requested.
        MConstants::adViewed = false;
        log(std::string("InterstitialStaticOpen ") + yesNo(MConstants::adViewed));
        d.RequestInterstitial();
    });
    interstitialListener_ = ad.addListener(std::move(handlers));
    interstitialSdk_ = sdk;
    ad.load();
    log(tag() + "Request_Interstitial ");
}

bool MediationAdsListener::IsInterstitialLoaded() const {
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    return sdk && sdk->interstitial().isLoaded();
}

void MediationAdsListener::ShowInterstitialAd() {
    // The check also proves current() non-null, so the second call needs no test of its own. It
    // asks the SDK directly, whereas isInterstitialAdAvaible changes only when the queue drains.
    if (IsInterstitialLoaded()) adsdk::AdSdk::current()->interstitial().show();
}

// ---- rewarded video ----

void MediationAdsListener::RequestRewardedAd() {
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    if (!sdk) return;
    adsdk::FullScreenAd& ad = sdk->rewarded();
    if (rewardedListener_ && rewardedSdk_ == sdk) ad.removeListener(rewardedListener_);
    adsdk::FullScreenHandlers handlers;
    handlers.loaded = onMain([](MediationAdsListener& d) {
        d.retryAttempt = 0;
        d.isMediationRewardedAdLoaded = true;
    });
    handlers.loadFailed = onMainWithError(
        [](MediationAdsListener& d, const adsdk::AdError&) { d.scheduleFullScreenRetry("RequestRewardedAd"); });
    handlers.opened = onMain([](MediationAdsListener&) { MConstants::adViewed = true; });
    handlers.openFailed =
        onMainWithError([](MediationAdsListener& d, const adsdk::AdError&) { d.RequestRewardedAd(); });
    // Closing only loads the next video. The reward hangs on rewardEarned alone, so a video closed
    // without that event grants nothing.
    handlers.closed = onMain([](MediationAdsListener& d) { d.RequestRewardedAd(); });
    handlers.rewardEarned = onMain([](MediationAdsListener& d) { d.GaveReward(); });
    rewardedListener_ = ad.addListener(std::move(handlers));
    rewardedSdk_ = sdk;
    ad.load();
}

bool MediationAdsListener::isRewardedVideoAvailable() const {
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    return sdk && sdk->rewarded().isLoaded();
}

void MediationAdsListener::ShowRewardedAd() {
    if (isRewardedVideoAvailable()) adsdk::AdSdk::current()->rewarded().show();
}

// The AdConstants flags are set before the facade is told, so code reached from its callback
// already sees them. With no facade alive, the flags are still set and the delayed SetFalse is
// still scheduled.
void MediationAdsListener::GaveReward() {
    AdConstants::isRewardedAd = false;
    AdConstants::sawRewardedAd = true;
    AdConstants::sawCompleteRewardedAd = true;
    if (AdsManager* facade = AdsManager::instance.get()) facade->MediationRewardedAdCallBack(true);
    invoke("SetFalse", 0.5f);
}

void MediationAdsListener::SetFalse() { MConstants::adViewed = false; }

}  // namespace game
