/*
 * Turns the JSON settings object into AnalyticsSettings. It starts from the struct's defaults and
 * looks up each key in a table of readers, which check the value and store it in the result. The
 * settings that depend on each other are compared once all keys have been read. Any problem is
 * thrown as std::invalid_argument, so a caller gets a complete, checked result or none.
 */
#include "services/analytics/analytics_settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace analytics {
namespace {

// The library holds a parsed whole number without a sign as unsigned, so -5, 5.0 and "5" are all
// refused before the range is looked at.
std::size_t count(const nlohmann::ordered_json& value, const std::string& key, std::size_t least) {
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() < least || value.get<std::uint64_t>() > 100000000)
        throw std::invalid_argument(key + ": expected a whole number from " + std::to_string(least) + " to 100000000");
    return static_cast<std::size_t>(value.get<std::uint64_t>());
}

std::chrono::milliseconds seconds(const nlohmann::ordered_json& value, const std::string& key) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0 ||
        value.get<double>() > 3600)
        throw std::invalid_argument(key + ": expected a number of seconds above 0, at most 3600");
    // Rounds up to whole milliseconds, so a tiny value such as 0.0001 becomes 1 ms and not a wait
    // of zero.
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(value.get<double>() * 1000)));
}

}  // namespace

AnalyticsSettings readAnalyticsSettings(const nlohmann::ordered_json& settings) {
    if (!settings.is_object()) throw std::invalid_argument("expected an object of analytics settings");
    AnalyticsSettings out;
    using Reader = std::function<void(const nlohmann::ordered_json&, const std::string&)>;
    const std::map<std::string, Reader> readers = {
        {"collectorUrl",
         [&](const nlohmann::ordered_json& v, const std::string& key) {
             // A value that is not a string becomes "?", which fails the prefix test below and so
             // gets the same message as a wrong address.
             const std::string url = v.is_string() ? v.get<std::string>() : std::string("?");
             if (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                 throw std::invalid_argument(key + ": expected an http:// or https:// address, or \"\" for none");
             out.collectorUrl = url;
         }},
        {"queueCapEvents",
         [&](const nlohmann::ordered_json& v, const std::string& key) { out.queueCapEvents = count(v, key, 10); }},
        {"batchEvents",
         [&](const nlohmann::ordered_json& v, const std::string& key) { out.batchEvents = count(v, key, 1); }},
        {"batchBytes",
         [&](const nlohmann::ordered_json& v, const std::string& key) { out.batchBytes = count(v, key, 1024); }},
        {"requestTimeoutSeconds",
         [&](const nlohmann::ordered_json& v, const std::string& key) { out.requestTimeout = seconds(v, key); }},
        {"longestRequestTimeoutSeconds",
         [&](const nlohmann::ordered_json& v, const std::string& key) { out.longestRequestTimeout = seconds(v, key); }},
        {"firstRetryDelaySeconds",
         [&](const nlohmann::ordered_json& v, const std::string& key) { out.firstRetryDelay = seconds(v, key); }},
        {"longestRetryDelaySeconds",
         [&](const nlohmann::ordered_json& v, const std::string& key) { out.longestRetryDelay = seconds(v, key); }},
        {"exitDeadlineSeconds",
         [&](const nlohmann::ordered_json& v, const std::string& key) { out.exitDeadline = seconds(v, key); }},
        {"gatherIntervalSeconds",
         [&](const nlohmann::ordered_json& v, const std::string& key) { out.gatherInterval = seconds(v, key); }},
    };
    for (const auto& [key, value] : settings.items()) {
        auto reader = readers.find(key);
        // A misspelt key stops the reading here; ignoring it would quietly leave the default in
        // force.
        if (reader == readers.end()) throw std::invalid_argument(key + ": unknown setting");
        reader->second(value, key);
    }
    // Compared after the loop because the keys may come in any order, and against the default when
    // one is left out: requestTimeoutSeconds 90 on its own fails, since the longest stays at 60
    // seconds.
    if (out.longestRequestTimeout < out.requestTimeout)
        throw std::invalid_argument("longestRequestTimeoutSeconds: must not be shorter than requestTimeoutSeconds");
    if (out.longestRetryDelay < out.firstRetryDelay)
        throw std::invalid_argument("longestRetryDelaySeconds: must not be shorter than firstRetryDelaySeconds");
    return out;
}

}  // namespace analytics
