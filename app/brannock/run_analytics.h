// The analytics service of one run of the game: its settings from settings/analytics.json in
// the assets, the collector from --analytics-url when given, the queue in the data directory's
// analytics/ folder. Installed while it lives; at the end it delivers what it can within its
// exit deadline and leaves the rest on disk for the next start.
#pragma once

#include <memory>

#include "app/brannock/options.h"

namespace analytics {
class QueuedAnalytics;
}

namespace app {

class RunAnalytics {
public:
    // Throws engine::DataError when the settings file is refused.
    explicit RunAnalytics(const Options& options);
    ~RunAnalytics();
    RunAnalytics(const RunAnalytics&) = delete;
    RunAnalytics& operator=(const RunAnalytics&) = delete;

private:
    std::unique_ptr<analytics::QueuedAnalytics> service_;
};

}  // namespace app
