// The start-up gate of advertising: one HTTP GET of a well-known public page, off the main
// thread, with a time-out, judged by its status (only the page's first few kilobytes are read). Only when it succeeds is the ad network started (through the
// MediationInitialization on the same object); offline, nothing is ever requested. Either way
// the result goes to the analytics service as "Net_True" or "Net_False".
#pragma once

#include <memory>
#include <string>

#include "engine/core/reflection.h"

namespace engine {
class HttpClient;
}

namespace game {

class InternetCheck : public engine::Component {
public:
    static inline engine::Handle<InternetCheck> Instance;
    static constexpr const char* kDefaultProbeUrl = "https://www.example.com/";

    int maxInternetCheckTimer = 6;  // seconds
    std::string probeUrl = kDefaultProbeUrl;
    bool isInternetAvailable = false;
    bool initializeMediation = false;
    bool initializeAdController = false;

    // --probe-url: every probe of this run asks this address instead; empty: the component's.
    static void overrideProbeUrl(std::string url);
    std::string effectiveProbeUrl() const;

    InternetCheck();
    ~InternetCheck() override;

    void awake() override;
    void onDestroy() override;

    // Probes again.
    void CheckInternetAvailablity();
    // Whether the device reports a carrier-data or a local-area connection.
    bool isInternetReachable() const;
    // A probe has not had its answer (or its time-out) yet.
    bool awaitingAnswer() const { return probesWaiting_ > 0; }

    static void reflect(engine::TypeBuilder<InternetCheck>& type);

private:
    engine::Routine runProbe();

    std::unique_ptr<engine::HttpClient> http_;
    int probesStarted_ = 0;
    int probesStopped_ = 0;  // probes up to this number end without acting
    int probesWaiting_ = 0;
    static inline std::string probeUrlOverride_;
};

}  // namespace game
