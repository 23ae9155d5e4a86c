#include "game/ads/internet_check.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/http_client.h"
#include "engine/platform/network_reachability.h"
#include "game/ads/ad_analytics.h"
#include "game/ads/ad_constants.h"
#include "game/ads/mediation_initialization.h"

namespace game {
namespace {
// The answer of one probe, handed from the HTTP worker to the waiting routine.
class ProbeAnswer {
public:
    void set(engine::HttpResponse response) {
        std::lock_guard lock(mutex_);
        response_ = std::move(response);
    }
    std::optional<engine::HttpResponse> take() {
        std::lock_guard lock(mutex_);
        return std::move(response_);
    }
    bool ready() const {
        std::lock_guard lock(mutex_);
        return response_.has_value();
    }

private:
    mutable std::mutex mutex_;
    std::optional<engine::HttpResponse> response_;
};
}  // namespace

void InternetCheck::reflect(engine::TypeBuilder<InternetCheck>& type) {
    type.field("maxInternetCheckTimer", &InternetCheck::maxInternetCheckTimer)
        .field("probeUrl", &InternetCheck::probeUrl)
        .operation("CheckInternetAvailablity", &InternetCheck::CheckInternetAvailablity);
}

InternetCheck::InternetCheck() = default;
InternetCheck::~InternetCheck() = default;

void InternetCheck::overrideProbeUrl(std::string url) { probeUrlOverride_ = std::move(url); }

// The command line's address first, then the environment's (test runs point it at the
// loopback address), then the designer's.
std::string InternetCheck::effectiveProbeUrl() const {
    if (!probeUrlOverride_.empty()) return probeUrlOverride_;
    if (const char* fromEnvironment = std::getenv("BRANNOCK_PROBE_URL"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return probeUrl;
}

void InternetCheck::awake() {
    Instance = this;
    world().time().setTimeScale(1);
    http_ = std::make_unique<engine::HttpClient>();
    startRoutine(runProbe());
}

// Aborts a probe still waiting and joins its thread.
void InternetCheck::onDestroy() { http_.reset(); }

void InternetCheck::CheckInternetAvailablity() {
    if (http_) startRoutine(runProbe());
}

bool InternetCheck::isInternetReachable() const {
    return engine::networkReachability() != engine::NetworkReachability::None;
}

engine::Routine InternetCheck::runProbe() {
    const int probe = ++probesStarted_;
    auto answer = std::make_shared<ProbeAnswer>();
    http_->getStatus(effectiveProbeUrl(), std::chrono::seconds(maxInternetCheckTimer),
                     [answer](engine::HttpResponse response) { answer->set(std::move(response)); });
    // A named awaiter: a temporary one is destroyed twice when the routine is dropped while
    // waiting (the compiler's coroutine frames get that case wrong).
    engine::WaitUntil answered{[answer] { return answer->ready(); }};
    ++probesWaiting_;
    co_await answered;
    --probesWaiting_;
    if (probe <= probesStopped_) co_return;  // a later probe succeeded first

    std::optional<engine::HttpResponse> response = answer->take();
    MediationInitialization* initialization = gameObject().getComponent<MediationInitialization>();
    if (!response || !response->succeeded()) {
        engine::Log::write("------No Internet------");
        isInternetAvailable = false;
        if (!initializeAdController) {
            if (initialization) initialization->initializeAdController();
            initializeAdController = true;
        }
    } else {
        isInternetAvailable = true;
        engine::Log::write("------Internet Available------");
        probesStopped_ = probesStarted_;  // other probes still waiting end unheard
        if (!initializeMediation) {
            engine::Log::write("------initializeMediation Available------");
            if (initialization) initialization->InitializeMediation();
            initializeMediation = true;
        }
    }
    AdConstants::shouldShowRateMenu = isInternetAvailable;
    ad_analytics::sendProbeResult(isInternetAvailable);
}

}  // namespace game
