// Chooses the analytics backend and sends the advertising events the ad-mediation driver
// reports: the driver calls AdAnalysis each time it shows a banner or native advert. Lives on
// the ads object, which survives scene loads; the last one created is Instance. Whatever the
// designer chose, it switches itself to the engine's analytics service each time it becomes
// active.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace game {

class OskelAnalysisManager : public engine::Component {
public:
    enum class AnalyticsType : std::int32_t {
        ENGINE_ANALYTICS = 0,
        FIREBASE = 1,  // no event is sent for it
        FACEBOOK = 2,  // no event is sent for it
        NONE = 3,      // nothing is sent; each attempt logs "No analytics sent"
    };

    static inline engine::Handle<OskelAnalysisManager> Instance;
    bool isFirstTime = true;             // read by nothing
    bool isFirebaseInitialized = false;  // read by nothing
    AnalyticsType analyticsType = AnalyticsType::ENGINE_ANALYTICS;

    void awake() override;
    void onEnable() override;

    // "Ads_Analysis" with the application's version as the key and the advert kind as the value.
    void AdAnalysis(std::string adType);
    // "Mini_Events" with "Events" -> the event type.
    void miniEvents(std::string eventType);
    void LogFirebaseEvent(std::string adType);
    void CustomeAdAnalysis(std::string adType) { (void)adType; }
    void GameVersion() {}
    void InitCallback() {}
    void firebaseAnalysis() {}
    void facebookAnalysis() {}

    static void reflect(engine::TypeBuilder<OskelAnalysisManager>& type);

private:
    // True when the event may go to the engine's service; logs the refusal for NONE.
    bool sendsToEngine() const;
};

}  // namespace game

template <>
struct engine::EnumNames<game::OskelAnalysisManager::AnalyticsType> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"ENGINE_ANALYTICS", "FIREBASE", "FACEBOOK", "NONE"};
        return n;
    }
};
