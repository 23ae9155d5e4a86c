/*
 * Keeps one process-wide pointer to the installed service and falls back to one that discards
 * events, so callers need no null check.
 */
#include "engine/platform/analytics_service.h"

namespace engine {
namespace {
class DroppingService final : public AnalyticsService {
public:
    void send(std::string_view, const EventParameters&) override {}
};

DroppingService dropping;
AnalyticsService* installed = nullptr;
}  // namespace

AnalyticsService& analyticsService() { return installed ? *installed : dropping; }

void installAnalyticsService(AnalyticsService* service) { installed = service; }

}  // namespace engine
