// The advertising layer's analytics events, in one place: the start-up probe's result, which
// goes straight to the analytics service, and a shown banner or native advert, reported through
// the analytics manager.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace game::ad_analytics {

using Parameters = std::map<std::string, std::string>;
using Sink = std::function<void(const std::string& name, const Parameters& parameters)>;

inline constexpr const char* kEventName = "Ads_Analysis";
inline constexpr const char* kAdvertShown = "ADMOB_BANNER";

// The application's version text, the key of the events' one parameter.
std::string applicationVersion();

// "Ads_Analysis" with version -> "Net_True" or "Net_False".
void sendProbeResult(bool online);
// "Ads_Analysis" with version -> "ADMOB_BANNER".
void reportAdvertShown();

// Where the events go; returns the previous sink. The default writes one log line per event.
Sink setSink(Sink sink);

}  // namespace game::ad_analytics
