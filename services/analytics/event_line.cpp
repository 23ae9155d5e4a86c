/*
 * Builds the text of one event: EventIds supplies the id, formatUtcTime() the time, and
 * formatEventLine() puts both into a JSON object with the name and parameters. The only shared
 * state is the atomic counter behind the ids.
 */
#include "services/analytics/event_line.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <random>

namespace analytics {

EventIds::EventIds() {
    std::random_device device;
    // Two draws fill the upper and lower halves of the 64-bit prefix.
    prefix_ = (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::string EventIds::next() {
    char text[40];
    // fetch_add returns the old value, so the first id ends in "-1". Relaxed order is enough,
    // since only distinct numbers matter.
    std::snprintf(text, sizeof text, "%016llx-%llu", static_cast<unsigned long long>(prefix_),
                  static_cast<unsigned long long>(sequence_.fetch_add(1, std::memory_order_relaxed) + 1));
    return text;
}

std::string formatUtcTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(milliseconds % 1000));
    return text;
}

std::string formatEventLine(std::string_view id, std::chrono::system_clock::time_point time, std::string_view name,
                            const engine::EventParameters& parameters) {
    nlohmann::ordered_json line;
    line["id"] = id;
    line["time"] = formatUtcTime(time);
    line["name"] = name;
    // This reference points into `line`; adding another key to `line` could move the values and
    // leave it dangling.
    nlohmann::ordered_json& values = line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) values[key] = value;
    // The -1 keeps the JSON on one line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace analytics
