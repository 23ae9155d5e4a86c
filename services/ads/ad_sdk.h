// The house-advert network: the ad SDK the game's mediation driver talks to. It behaves like a
// real one: every event arrives after a latency, never on the caller's stack; what a load gets
// (fill, no fill, error) and how long things take come from a FillScript. Events come on the
// network's own thread, or, where no thread can be started (the browser page), from the host's
// loop: the host then calls deliverDueEvents() often (a timer), and handlers run on its thread.
//
// Start-up: register the initialisation handler, set the privacy flags, start(); the handler is
// called once with the result. Banner and native adverts are views the caller makes, loads,
// shows, hides and destroys; a loaded view is on screen until hidden. The interstitial and the
// rewarded video are one shared object each, with listeners any number of callers add and
// remove. Handlers of a destroyed view or a removed listener are never called once destroy()
// or removeListener() has returned.
//
// The network draws nothing itself: whoever draws house adverts reads display() each frame.
// A full-screen advert closes by itself after its showSeconds (a rewarded one then earns its
// reward), unless the player controls it (setPlayerControlled): then the interstitial waits for
// closeFullScreen(), allowed after closableAfterSeconds, and a rewarded video closed before its
// end is skipped and earns nothing.
//
// Views and full-screen handles must not outlive the AdSdk that made them. Thread-safe.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "services/ads/ad_types.h"
#include "services/ads/event_queue.h"
#include "services/ads/fill_script.h"

namespace adsdk {

class AdSdk;
class LoopEvents;

// Handlers of a banner view (a native view raises loaded and failedToLoad only).
struct ViewHandlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opened;
    std::function<void(const AdError&)> failedToOpen;
    std::function<void()> closed;
};

struct FullScreenHandlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void()> opened;
    std::function<void(const AdError&)> openFailed;
    std::function<void()> closed;
    std::function<void()> rewardEarned;  // rewarded video only
};

// A banner or native view. An empty view (default-made or destroyed) ignores every call.
class AdView {
public:
    AdView() = default;
    bool exists() const;
    std::uint64_t id() const { return id_; }

    void setHandlers(ViewHandlers handlers);
    void setBackgroundColor(RgbaColor color);
    void load();
    void show();
    void hide();
    // Releases the view and its handlers; the view reads as empty afterwards.
    void destroy();

private:
    friend class AdSdk;
    AdView(AdSdk* sdk, std::uint64_t id) : sdk_(sdk), id_(id) {}
    AdSdk* sdk_ = nullptr;
    std::uint64_t id_ = 0;
};

// The shared interstitial or rewarded object.
class FullScreenAd {
public:
    using ListenerId = std::uint64_t;
    ListenerId addListener(FullScreenHandlers handlers);
    void removeListener(ListenerId id);
    // Starts a load unless one is running.
    void load();
    bool isLoaded() const;
    // Shows the loaded advert; with none loaded, or another full-screen advert on screen, the
    // listeners get openFailed.
    void show();

private:
    friend class AdSdk;
    FullScreenAd(AdSdk& sdk, AdKind kind) : sdk_(sdk), kind_(kind) {}
    AdSdk& sdk_;
    AdKind kind_;
};

// What is on screen now.
struct DisplayState {
    bool bannerVisible = false;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    bool nativeVisible = false;
    NativeLayout nativeLayout;
    RgbaColor nativeBackground;
    struct FullScreen {
        AdKind kind = AdKind::Interstitial;
        double secondsShown = 0;
        double showSeconds = 0;
        bool closable = false;  // the interstitial's close control is offered
    };
    std::optional<FullScreen> fullScreen;
};

enum class EventDelivery { OwnThread, HostLoop };

class AdSdk {
public:
    explicit AdSdk(FillScript script = {}, EventDelivery delivery = EventDelivery::OwnThread);
    ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    // The network the game uses, or nullptr (no network: nothing is ever requested).
    static AdSdk* current() { return current_.load(); }
    static void install(AdSdk* sdk) { current_.store(sdk); }

    static const char* logTag() { return "[HouseAds] "; }

    // With EventDelivery::HostLoop: raises the events that are due, on the calling thread, and
    // returns how many. Not from a handler. With the network's own thread: nothing, 0.
    std::size_t deliverDueEvents();

    void setInitializationHandler(std::function<void(bool success, const AdError& error)> handler);
    void setCoppa(bool value);
    void setGdpr(bool value);
    void setCcpa(bool value);
    PrivacyFlags privacyFlags() const;
    // The handler is told the result after startSeconds. A second start is ignored.
    void start();
    bool started() const;
    int userAge() const { return script_.userAge; }

    AdView createBanner(BannerSize size, BannerPosition position, HorizontalAlignment alignment);
    AdView createNative(NativeLayout layout);
    FullScreenAd& interstitial() { return interstitial_; }
    FullScreenAd& rewarded() { return rewarded_; }

    DisplayState display() const;
    void setPlayerControlled(bool controlled);
    // The player's close or skip control; false when nothing closable is on screen.
    bool closeFullScreen();
    // The player taps the banner: it opens (the network's page) and closes again.
    void clickBanner();

    // The network owes an answer: an event it has yet to raise (a start, a load, the reward and
    // close of a video that has just ended...) or a full-screen advert on screen. A headless host
    // paces its frames to the wall clock meanwhile, as a phone's would be.
    bool busy() const;

    // Load requests made so far, by kind (views and shared objects).
    int loadRequests(AdKind kind) const;
    int showRequests(AdKind kind) const;
    const FillScript& script() const { return script_; }

private:
    friend class AdView;
    friend class FullScreenAd;
    using Clock = std::chrono::steady_clock;

    struct ViewState {
        AdKind kind = AdKind::Banner;
        bool loading = false, loaded = false, hidden = false;
        BannerPosition position = BannerPosition::Bottom;
        NativeLayout layout;
        RgbaColor background;
        ViewHandlers handlers;
    };
    struct SharedState {
        bool loading = false, loaded = false;
        std::map<FullScreenAd::ListenerId, FullScreenHandlers> listeners;
    };
    struct Session {
        std::uint64_t id = 0;
        AdKind kind = AdKind::Interstitial;
        Clock::time_point shownAt;
    };

    LoadOutcome nextOutcome(AdKind kind);
    static AdError errorFor(LoadOutcome outcome);
    SharedState& shared(AdKind kind) { return kind == AdKind::Rewarded ? rewardedState_ : interstitialState_; }
    const SharedState& shared(AdKind kind) const {
        return kind == AdKind::Rewarded ? rewardedState_ : interstitialState_;
    }

    // View operations.
    bool viewExists(std::uint64_t id) const;
    void viewHandlers(std::uint64_t id, ViewHandlers handlers);
    void viewBackground(std::uint64_t id, RgbaColor color);
    void viewLoad(std::uint64_t id);
    void viewHidden(std::uint64_t id, bool hidden);
    void viewDestroy(std::uint64_t id);
    // Calls `call` with a view's handlers on the network's thread, unless it was destroyed.
    void deliverToView(std::uint64_t id, const std::function<void(const ViewHandlers&)>& call);

    // Shared object operations.
    FullScreenAd::ListenerId addListener(AdKind kind, FullScreenHandlers handlers);
    void removeListener(AdKind kind, FullScreenAd::ListenerId id);
    void sharedLoad(AdKind kind);
    bool sharedLoaded(AdKind kind) const;
    void sharedShow(AdKind kind);
    void deliverToListeners(AdKind kind, const std::function<void(const FullScreenHandlers&)>& call);
    // Ends the full-screen session `id` (if still on screen) and raises its closing events.
    void endSession(std::uint64_t id, bool completed);
    void endSessionLocked(bool completed);
    // Queues an event for the handlers, counted as owed until it has been raised.
    void post(double delaySeconds, std::function<void()> job);

    FillScript script_;
    mutable std::mutex mutex_;
    // Held while handlers run, so destroy() and removeListener() wait for a delivery in flight;
    // recursive so a handler may call back into the network. Taken before mutex_.
    mutable std::recursive_mutex deliveryMutex_;
    std::function<void(bool, const AdError&)> initializationHandler_;
    PrivacyFlags privacy_;
    bool started_ = false;
    bool playerControlled_ = false;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, ViewState> views_;
    std::uint64_t lastVisibleBanner_ = 0, lastVisibleNative_ = 0;
    SharedState interstitialState_, rewardedState_;
    std::optional<Session> session_;
    std::size_t outcomeIndex_[kAdKindCount] = {};
    int loadRequests_[kAdKindCount] = {};
    int showRequests_[kAdKindCount] = {};
    FullScreenAd interstitial_{*this, AdKind::Interstitial};
    FullScreenAd rewarded_{*this, AdKind::Rewarded};
    std::atomic<int> eventsOwed_{0};      // posted and not yet raised
    std::unique_ptr<EventQueue> events_;  // last: stopped before the state above goes
    LoopEvents* loopEvents_ = nullptr;    // events_ when the host's loop delivers them

    static inline std::atomic<AdSdk*> current_{nullptr};
};

}  // namespace adsdk
