/*
 * Passes the game's advert requests to the mediation driver, looked up anew for each request;
 * without a driver no advert is shown. The removeAds flag, taken from the save record in start,
 * holds back banner, native and interstitial adverts but not rewarded videos. A rewarded request
 * parks its callback in rewardCallBack until MediationRewardedAdCallBack takes it out and reports
 * the outcome. Menus come in through MenuAdverts, where the object registers in awake.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/world.h"
#include "game/ads/mediation_ads_listener.h"
#include "game/data/store/player_data_controller.h"
#include "game/shared/menu_hub.h"
#include "game/shared/menu_names.h"

namespace game {
namespace {
MediationAdsListener* driver() { return MediationAdsListener::instance.get(); }
}  // namespace

void AdsManager::reflect(engine::TypeBuilder<AdsManager>& type) {
    type.field("removeAds", &AdsManager::removeAds)
        .field("testMode", &AdsManager::testMode)
        .field("isTestMode", &AdsManager::isTestMode)
        .operation("RequestBanner", &AdsManager::RequestBanner)
        .operation("RemoveBanner", &AdsManager::RemoveBanner)
        .operation("setPosition", &AdsManager::setPosition)
        .operation("setNativePosition", &AdsManager::setNativePosition)
        .operation("ShowHideNativeAd", &AdsManager::ShowHideNativeAd)
        .operation("ShowVideoAd", &AdsManager::ShowVideoAd)
        .operation("ShowGamePlayInterstitialAd", &AdsManager::ShowGamePlayInterstitialAd)
        .operation("ShowUiInterstitialAd", &AdsManager::ShowUiInterstitialAd)
        .operation("showStaticIntertial", &AdsManager::showStaticIntertial)
        .operation("NoRewardedAdAvailable", &AdsManager::NoRewardedAdAvailable)
        .operation("DisabelAds", &AdsManager::DisabelAds);
}

void AdsManager::awake() {
    instance = this;
    MenuAdverts::install(this);
}

// The save record is read before the banner is requested, so a player who removed adverts gets
// none at start-up.
void AdsManager::start() {
    world().dontDestroyOnLoad(gameObject());
    DisabelAds();
    if (instance) RequestBanner();
}

// Withdraws only its own registration: if another object was installed since, that one stays.
AdsManager::~AdsManager() {
    if (MenuAdverts::current() == this) MenuAdverts::install(nullptr);
}

void AdsManager::onDestroy() {
    if (MenuAdverts::current() == this) MenuAdverts::install(nullptr);
}

void AdsManager::RequestBanner() {
    if (!removeAds)
        if (MediationAdsListener* d = driver()) d->ShowBannerAd();
}

void AdsManager::RemoveBanner() {
    if (MediationAdsListener* d = driver()) d->HideBannerAd();
}

void AdsManager::setPosition(bool isGamePlay) {
    if (MediationAdsListener* d = driver()) d->setPosition(isGamePlay);
}

void AdsManager::ShowHideNativeAd(bool shown) {
    MediationAdsListener* d = driver();
    if (!d) return;
    // With removeAds set, even a call with shown true takes the hide branch.
    if (shown && !removeAds)
        d->ShowNativeBannerAd();
    else
        d->HideNativeBannerAd();
}

bool AdsManager::IsVideoAdAvailable() const {
    MediationAdsListener* d = driver();
    return !removeAds && d && d->IsInterstitialLoaded();
}

bool AdsManager::IsInterstitialAdsAvailable() const { return !removeAds && IsVideoAdAvailable(); }

void AdsManager::ShowVideoAd() {
    // A true answer from IsVideoAdAvailable implies a driver, so the pointer is used unchecked.
    if (!removeAds && IsVideoAdAvailable()) driver()->ShowInterstitialAd();
}

void AdsManager::ShowGamePlayInterstitialAd() {
    if (IsVideoAdAvailable()) ShowVideoAd();
}

bool AdsManager::isAdReady() const {
    MediationAdsListener* d = driver();
    return d && d->isRewardedVideoAvailable();
}

void AdsManager::ShowRewardBasedVideo(std::function<void(bool)> callback) {
    // Stored before the driver is asked, so an outcome reported from within ShowRewardedAd would
    // already find it.
    rewardCallBack = std::move(callback);
    if (isAdReady()) {
        driver()->ShowRewardedAd();
        return;
    }
    // No video: the caller hears false now. Its handler stays stored: a video already playing
    // for an earlier request still pays this, the latest caller.
    std::function<void(bool)> handler = rewardCallBack;
    // Calling a copy lets the handler make a new request, which replaces rewardCallBack, without
    // destroying the function that is running.
    handler(false);
}

void AdsManager::MediationRewardedAdCallBack(bool rewarded) {
    if (!rewardCallBack) return;
    // Taken before the call: a second outcome for the same video finds nothing, and a request
    // the handler makes for another video keeps its own handler.
    std::function<void(bool)> handler = std::move(rewardCallBack);
    // A moved-from std::function has an unspecified value; this null makes the empty check above
    // reliable.
    rewardCallBack = nullptr;
    handler(rewarded);
}

void AdsManager::NoRewardedAdAvailable() {
    if (MenuHub* hub = MenuHub::current()) hub->showSubMenu(static_cast<int>(SubMenuNames::NO_VIDEO_POPUP));
}

// Only sets the flag: without a store or a record, removeAds keeps its value.
void AdsManager::DisabelAds() {
    PlayerDataController* store = PlayerDataController::Instance.get();
    if (store && store->playerData && store->playerData->isRemoveAds) removeAds = true;
}

bool AdsManager::isInterstitialAdAvaible() const {
    MediationAdsListener* d = driver();
    return d && d->isInterstitialAdAvaible;
}

}  // namespace game
