// The advertising layer's analytics events, in one place: the start-up probe's result, which
// goes straight to the analytics service, and a shown banner or native advert, reported through
// the analytics manager on the ads object.
#pragma once

namespace game::ad_analytics {

inline constexpr const char* kEventName = "Ads_Analysis";
inline constexpr const char* kAdvertShown = "ADMOB_BANNER";

// "Ads_Analysis" with the version text -> "Net_True" or "Net_False".
void sendProbeResult(bool online);
// "ADMOB_BANNER" through the analytics manager, when there is one.
void reportAdvertShown();

}  // namespace game::ad_analytics
