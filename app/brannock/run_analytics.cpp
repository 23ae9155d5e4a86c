/*
 * Builds the run's analytics service from the asset settings and the command line, then lends it
 * to the engine as a raw pointer. Installing comes last in the constructor, so a throw on the way
 * leaves nothing installed.
 */
#include "app/brannock/run_analytics.h"

#include <iostream>
#include <stdexcept>

#include "engine/core/asset_directory.h"
#include "engine/core/field_codec.h"
#include "engine/core/log.h"
#include "engine/platform/analytics_service.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/scene_loader.h"
#include "services/analytics/queued_analytics.h"

namespace app {
namespace {
constexpr const char* kSettingsFile = "settings/analytics.json";

analytics::AnalyticsSettings readSettings() {
    const engine::Json json = engine::parseDesignerJson(engine::readAssetText(kSettingsFile), kSettingsFile);
    // Only the reading of values is inside the try: a std::invalid_argument from it becomes a
    // DataError that names the settings file.
    try {
        return analytics::readAnalyticsSettings(json);
    } catch (const std::invalid_argument& e) {
        throw engine::DataError(kSettingsFile, e.what());
    }
}
}  // namespace

RunAnalytics::RunAnalytics(const Options& options) {
    analytics::AnalyticsSettings settings = readSettings();
    // Must come before the service is built, which is given these settings; an empty option keeps
    // the file's collector.
    if (!options.analyticsUrl.empty()) settings.collectorUrl = options.analyticsUrl;
    analytics::QueuedAnalytics::EventLog eventLog;
#ifdef NDEBUG
    if (options.analyticsLog) std::cerr << "brannock: --analytics-log prints events in the debug build only\n";
#else
    if (options.analyticsLog) eventLog = [](std::string_view line) { engine::Log::write(line); };
#endif
    // The service's own lines are warnings of the game's log (from any thread: the log is safe so).
    service_ = std::make_unique<analytics::QueuedAnalytics>(
        engine::dataDirectory() + "/analytics", settings, [](const std::string& line) { engine::Log::warning(line); },
        std::move(eventLog));
    engine::installAnalyticsService(service_.get());
}

// The body runs before service_ is destroyed, so the engine's pointer is cleared while the service
// still exists.
RunAnalytics::~RunAnalytics() { engine::installAnalyticsService(nullptr); }

}  // namespace app
