/*
 * Simulates an advert network: calls change state under mutex_, and the matching handler calls are
 * queued through post(). AdView and FullScreenAd only forward an id or a kind to AdSdk, which owns
 * the state. A load job first records its result, then goes through deliverToView or
 * deliverToListeners, which copy handlers under mutex_ and call them with only deliveryMutex_
 * held. That matters because mutex_ is not recursive and handlers may call back in. Where both
 * locks are needed, deliveryMutex_ comes first. One session_ at a time stands for the full-screen
 * advert on screen.
 */
#include "services/ads/ad_sdk.h"

#include "services/ads/event_thread.h"
#include "services/ads/loop_events.h"

namespace adsdk {

// ---- views ----

bool AdView::exists() const { return sdk_ && sdk_->viewExists(id_); }
void AdView::setHandlers(ViewHandlers handlers) {
    if (sdk_) sdk_->viewHandlers(id_, std::move(handlers));
}
void AdView::setBackgroundColor(RgbaColor color) {
    if (sdk_) sdk_->viewBackground(id_, color);
}
void AdView::load() {
    if (sdk_) sdk_->viewLoad(id_);
}
void AdView::show() {
    if (sdk_) sdk_->viewHidden(id_, false);
}
void AdView::hide() {
    if (sdk_) sdk_->viewHidden(id_, true);
}
// Only this handle is emptied. A copy keeps the old id, which matches no view any more, so its
// calls do nothing; nextId_ only grows, so a later view does not take that id over.
void AdView::destroy() {
    if (sdk_) sdk_->viewDestroy(id_);
    sdk_ = nullptr;
    id_ = 0;
}

FullScreenAd::ListenerId FullScreenAd::addListener(FullScreenHandlers handlers) {
    return sdk_.addListener(kind_, std::move(handlers));
}
void FullScreenAd::removeListener(ListenerId id) { sdk_.removeListener(kind_, id); }
void FullScreenAd::load() { sdk_.sharedLoad(kind_); }
bool FullScreenAd::isLoaded() const { return sdk_.sharedLoaded(kind_); }
void FullScreenAd::show() { sdk_.sharedShow(kind_); }

// ---- the network ----

AdSdk::AdSdk(FillScript script, EventDelivery delivery) : script_(std::move(script)) {
    if (delivery == EventDelivery::HostLoop) {
        auto loop = std::make_unique<LoopEvents>();
        loopEvents_ = loop.get();
        events_ = std::move(loop);
    } else {
        events_ = std::make_unique<EventThread>();
    }
}

AdSdk::~AdSdk() {
    // Queued jobs capture this, so delivery has to end before the state they use is torn down.
    events_->stop();
    AdSdk* self = this;
    // Clears the installed pointer only if it still names this network; another one installed
    // since stays in place.
    current_.compare_exchange_strong(self, nullptr);
}

// The count rises before the job is queued and falls after it has run. A job that posts a
// follow-up therefore overlaps with it, and busy() sees no gap between the two.
void AdSdk::post(double delaySeconds, std::function<void()> job) {
    ++eventsOwed_;
    events_->post(delaySeconds, [this, job = std::move(job)] {
        job();
        --eventsOwed_;
    });
}

std::size_t AdSdk::deliverDueEvents() { return loopEvents_ ? loopEvents_->runDue() : 0; }

void AdSdk::setInitializationHandler(std::function<void(bool, const AdError&)> handler) {
    std::lock_guard lock(mutex_);
    initializationHandler_ = std::move(handler);
}
void AdSdk::setCoppa(bool value) {
    std::lock_guard lock(mutex_);
    privacy_.coppa = value;
}
void AdSdk::setGdpr(bool value) {
    std::lock_guard lock(mutex_);
    privacy_.gdpr = value;
}
void AdSdk::setCcpa(bool value) {
    std::lock_guard lock(mutex_);
    privacy_.ccpa = value;
}
PrivacyFlags AdSdk::privacyFlags() const {
    std::lock_guard lock(mutex_);
    return privacy_;
}

void AdSdk::start() {
    {
        std::lock_guard lock(mutex_);
        if (started_) return;
        started_ = true;
    }
    post(script_.startSeconds, [this] {
        std::lock_guard delivery(deliveryMutex_);
        std::function<void(bool, const AdError&)> handler;
        {
            std::lock_guard lock(mutex_);
            // The handler is looked up when the result is due, so one registered after start() but
            // before the delay has passed is still told. It is copied out so that it runs without
            // mutex_.
            handler = initializationHandler_;
        }
        AdError error;
        if (!script_.startSucceeds) error = AdError{kErrorNetwork, "The network could not be reached"};
        if (handler) handler(script_.startSucceeds, error);
    });
}

bool AdSdk::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

// Walks the kind's scripted outcomes in a circle: with three, successive loads get 0, 1, 2, then 0
// again. The caller holds mutex_, and the list must not be empty because its size is the divisor.
LoadOutcome AdSdk::nextOutcome(AdKind kind) {
    const auto& outcomes = script_.of(kind).outcomes;
    std::size_t& index = outcomeIndex_[static_cast<int>(kind)];
    LoadOutcome outcome = outcomes[index % outcomes.size()];
    index = (index + 1) % outcomes.size();
    return outcome;
}

AdError AdSdk::errorFor(LoadOutcome outcome) {
    if (outcome == LoadOutcome::NoFill) return {kErrorNoFill, "No fill"};
    return {kErrorNetwork, "Network error"};
}

// Size and alignment have no effect here. A new view starts unhidden, so a filled load puts it on
// screen without a call to show().
AdView AdSdk::createBanner(BannerSize, BannerPosition position, HorizontalAlignment) {
    std::lock_guard lock(mutex_);
    std::uint64_t id = nextId_++;
    ViewState& view = views_[id];
    view.kind = AdKind::Banner;
    view.position = position;
    return AdView(this, id);
}

AdView AdSdk::createNative(NativeLayout layout) {
    std::lock_guard lock(mutex_);
    std::uint64_t id = nextId_++;
    ViewState& view = views_[id];
    view.kind = AdKind::Native;
    view.layout = layout;
    return AdView(this, id);
}

bool AdSdk::viewExists(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    return views_.count(id) != 0;
}

void AdSdk::viewHandlers(std::uint64_t id, ViewHandlers handlers) {
    // Waits for a delivery in flight, so once this returns on another thread the replaced handlers
    // are no longer running.
    std::lock_guard delivery(deliveryMutex_);
    std::lock_guard lock(mutex_);
    if (auto it = views_.find(id); it != views_.end()) it->second.handlers = std::move(handlers);
}

void AdSdk::viewBackground(std::uint64_t id, RgbaColor color) {
    std::lock_guard lock(mutex_);
    if (auto it = views_.find(id); it != views_.end()) it->second.background = color;
}

void AdSdk::viewLoad(std::uint64_t id) {
    LoadOutcome outcome;
    AdKind kind;
    {
        std::lock_guard lock(mutex_);
        auto it = views_.find(id);
        if (it == views_.end()) return;
        kind = it->second.kind;
        // Counts every request for an existing view, including one that joins a load already
        // running. Such a request uses up no scripted outcome and raises no event of its own.
        ++loadRequests_[static_cast<int>(kind)];
        if (it->second.loading) return;
        it->second.loading = true;
        // The outcome is drawn at the request, so script order follows the order of requests even
        // when loads of different views overlap.
        outcome = nextOutcome(kind);
    }
    post(script_.of(kind).loadSeconds, [this, id, outcome] {
        {
            std::lock_guard lock(mutex_);
            auto it = views_.find(id);
            if (it == views_.end()) return;
            it->second.loading = false;
            // Unlike the shared objects, a view loses its earlier fill when a reload fails, and
            // display() then stops reporting it.
            it->second.loaded = outcome == LoadOutcome::Fill;
            if (it->second.loaded && !it->second.hidden)
                (it->second.kind == AdKind::Banner ? lastVisibleBanner_ : lastVisibleNative_) = id;
        }
        deliverToView(id, [outcome](const ViewHandlers& h) {
            if (outcome == LoadOutcome::Fill) {
                if (h.loaded) h.loaded();
            } else if (h.failedToLoad) {
                h.failedToLoad(errorFor(outcome));
            }
        });
    });
}

void AdSdk::viewHidden(std::uint64_t id, bool hidden) {
    std::lock_guard lock(mutex_);
    auto it = views_.find(id);
    if (it == views_.end()) return;
    it->second.hidden = hidden;
    // The latest view shown takes the kind's single display slot, even before it has loaded;
    // display() checks for the fill separately.
    if (!hidden) (it->second.kind == AdKind::Banner ? lastVisibleBanner_ : lastVisibleNative_) = id;
}

void AdSdk::viewDestroy(std::uint64_t id) {
    // Another thread waits here until running handlers return. A handler destroying its own view
    // passes, since the lock is recursive, and carries on from the copy deliverToView made.
    std::lock_guard delivery(deliveryMutex_);
    std::lock_guard lock(mutex_);
    views_.erase(id);
}

void AdSdk::deliverToView(std::uint64_t id, const std::function<void(const ViewHandlers&)>& call) {
    std::lock_guard delivery(deliveryMutex_);
    ViewHandlers handlers;
    {
        std::lock_guard lock(mutex_);
        auto it = views_.find(id);
        if (it == views_.end()) return;
        handlers = it->second.handlers;
    }
    call(handlers);
}

FullScreenAd::ListenerId AdSdk::addListener(AdKind kind, FullScreenHandlers handlers) {
    std::lock_guard lock(mutex_);
    FullScreenAd::ListenerId id = nextId_++;
    shared(kind).listeners.emplace(id, std::move(handlers));
    return id;
}

void AdSdk::removeListener(AdKind kind, FullScreenAd::ListenerId id) {
    std::lock_guard delivery(deliveryMutex_);
    std::lock_guard lock(mutex_);
    shared(kind).listeners.erase(id);
}

void AdSdk::sharedLoad(AdKind kind) {
    LoadOutcome outcome;
    {
        std::lock_guard lock(mutex_);
        SharedState& state = shared(kind);
        ++loadRequests_[static_cast<int>(kind)];
        if (state.loading) return;
        state.loading = true;
        outcome = nextOutcome(kind);
    }
    post(script_.of(kind).loadSeconds, [this, kind, outcome] {
        {
            std::lock_guard lock(mutex_);
            SharedState& state = shared(kind);
            state.loading = false;
            // An advert already loaded survives a failed reload; only showing it uses it up.
            state.loaded = state.loaded || outcome == LoadOutcome::Fill;
        }
        deliverToListeners(kind, [outcome](const FullScreenHandlers& h) {
            if (outcome == LoadOutcome::Fill) {
                if (h.loaded) h.loaded();
            } else if (h.loadFailed) {
                h.loadFailed(errorFor(outcome));
            }
        });
    });
}

bool AdSdk::sharedLoaded(AdKind kind) const {
    std::lock_guard lock(mutex_);
    return shared(kind).loaded;
}

// Decides at once whether the advert may show, but reports the decision later through the
// listeners. A refusal leaves both the session and any loaded advert untouched.
void AdSdk::sharedShow(AdKind kind) {
    std::optional<AdError> refusal;
    std::uint64_t sessionId = 0;
    bool endsByItself = false;
    {
        std::lock_guard lock(mutex_);
        ++showRequests_[static_cast<int>(kind)];
        SharedState& state = shared(kind);
        if (session_) {
            refusal = AdError{kErrorBusy, "Another advert is on screen"};
        } else if (!state.loaded) {
            refusal = AdError{kErrorNotReady, "No advert is loaded"};
        } else {
            // One fill serves one showing, so another load must succeed before the next. The
            // session starts here, which means its shown time runs from this call and not from the
            // opened event.
            state.loaded = false;
            sessionId = nextId_++;
            session_ = Session{sessionId, kind, Clock::now()};
            // Player control is read once per showing, so changing it later does not affect this
            // advert. A rewarded video keeps its timer either way, because reaching the end is
            // what earns the reward.
            endsByItself = !(playerControlled_ && kind == AdKind::Interstitial);
        }
    }
    if (refusal) {
        post(script_.eventSeconds, [this, kind, error = *refusal] {
            deliverToListeners(kind, [&](const FullScreenHandlers& h) {
                if (h.openFailed) h.openFailed(error);
            });
        });
        return;
    }
    post(script_.eventSeconds, [this, kind] {
        deliverToListeners(kind, [](const FullScreenHandlers& h) {
            if (h.opened) h.opened();
        });
    });
    if (endsByItself) post(script_.of(kind).showSeconds, [this, sessionId] { endSession(sessionId, true); });
}

void AdSdk::endSession(std::uint64_t id, bool completed) {
    std::lock_guard lock(mutex_);
    // A timer can outlive its session: a video skipped early leaves its timer queued, and the id
    // check stops that timer from ending whichever advert is on screen by then.
    if (!session_ || session_->id != id) return;
    endSessionLocked(completed);
}

// Needs mutex_ held and a session present. The session is cleared before the events go out, so a
// closed handler can already show the next advert if one is loaded.
void AdSdk::endSessionLocked(bool completed) {
    AdKind kind = session_->kind;
    session_.reset();
    bool rewarded = completed && kind == AdKind::Rewarded;
    // Reward and close share one job, so all listeners hear of the reward before any hears of the
    // close.
    post(script_.eventSeconds, [this, kind, rewarded] {
        deliverToListeners(kind, [rewarded](const FullScreenHandlers& h) {
            if (rewarded && h.rewardEarned) h.rewardEarned();
        });
        deliverToListeners(kind, [](const FullScreenHandlers& h) {
            if (h.closed) h.closed();
        });
    });
}

void AdSdk::deliverToListeners(AdKind kind, const std::function<void(const FullScreenHandlers&)>& call) {
    std::lock_guard delivery(deliveryMutex_);
    // Ids are collected first because handlers may add or remove listeners during the loop. If
    // listeners 5 and 6 are collected and 5 removes 6, then 6 is skipped; one added meanwhile
    // waits for the next event.
    std::vector<FullScreenAd::ListenerId> ids;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : shared(kind).listeners) ids.push_back(entry.first);
    }
    for (FullScreenAd::ListenerId id : ids) {
        FullScreenHandlers handlers;
        {
            std::lock_guard lock(mutex_);
            const auto& listeners = shared(kind).listeners;
            auto it = listeners.find(id);
            if (it == listeners.end()) continue;  // removed by an earlier handler
            handlers = it->second;
        }
        call(handlers);
    }
}

DisplayState AdSdk::display() const {
    std::lock_guard lock(mutex_);
    DisplayState state;
    // The returned pointer leads into views_ and is valid only while mutex_ is held. The starting
    // id 0 finds nothing, as ids begin at 1. Only the latest view of a kind is considered, so
    // hiding it does not bring back an older one.
    auto visible = [&](std::uint64_t id) -> const ViewState* {
        auto it = views_.find(id);
        if (it == views_.end() || !it->second.loaded || it->second.hidden) return nullptr;
        return &it->second;
    };
    if (const ViewState* banner = visible(lastVisibleBanner_)) {
        state.bannerVisible = true;
        state.bannerPosition = banner->position;
    }
    if (const ViewState* native = visible(lastVisibleNative_)) {
        state.nativeVisible = true;
        state.nativeLayout = native->layout;
        state.nativeBackground = native->background;
    }
    if (session_) {
        DisplayState::FullScreen screen;
        screen.kind = session_->kind;
        screen.secondsShown = std::chrono::duration<double>(Clock::now() - session_->shownAt).count();
        screen.showSeconds = script_.of(session_->kind).showSeconds;
        screen.closable = session_->kind == AdKind::Interstitial &&
                          screen.secondsShown >= script_.of(AdKind::Interstitial).closableAfterSeconds;
        state.fullScreen = screen;
    }
    return state;
}

void AdSdk::setPlayerControlled(bool controlled) {
    std::lock_guard lock(mutex_);
    playerControlled_ = controlled;
}

// An interstitial closed too early stays up and gives false. A rewarded video can be closed at any
// moment, but passing false as completed forfeits the reward.
bool AdSdk::closeFullScreen() {
    std::lock_guard lock(mutex_);
    if (!session_) return false;
    double shown = std::chrono::duration<double>(Clock::now() - session_->shownAt).count();
    if (session_->kind == AdKind::Interstitial) {
        if (shown < script_.of(AdKind::Interstitial).closableAfterSeconds) return false;
        endSessionLocked(true);
        return true;
    }
    endSessionLocked(false);  // a rewarded video closed before its end is skipped
    return true;
}

void AdSdk::clickBanner() {
    std::uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = lastVisibleBanner_;
        auto it = views_.find(id);
        if (it == views_.end() || !it->second.loaded || it->second.hidden) return;
    }
    // Both events are queued now, with the close one second after the opening. Each looks the view
    // up again when due, so destroying the banner in between drops the close.
    post(script_.eventSeconds, [this, id] {
        deliverToView(id, [](const ViewHandlers& h) {
            if (h.opened) h.opened();
        });
    });
    post(script_.eventSeconds + 1.0, [this, id] {
        deliverToView(id, [](const ViewHandlers& h) {
            if (h.closed) h.closed();
        });
    });
}

bool AdSdk::busy() const {
    std::lock_guard lock(mutex_);
    // Ending a session clears it and posts its closing events under the same mutex_, so this check
    // cannot fall between the two and report idle.
    return session_ || eventsOwed_ > 0;
}

int AdSdk::loadRequests(AdKind kind) const {
    std::lock_guard lock(mutex_);
    return loadRequests_[static_cast<int>(kind)];
}

int AdSdk::showRequests(AdKind kind) const {
    std::lock_guard lock(mutex_);
    return showRequests_[static_cast<int>(kind)];
}

}  // namespace adsdk
