// The analytics service in the browser, where the page has one thread: the same disk queue,
// delivered by rounds on the page's timers instead of a worker thread, each post through the
// platform's HTTP client (the page's fetch), which answers between frames. A round that finds
// nothing to send waits the gather interval; a failed post waits a growing, capped delay.
// A page has no exit to flush at: what is not delivered waits in the queue (kept in the
// page's storage) for the next visit.
#include "services/analytics/queued_analytics.h"

#include <emscripten/eventloop.h>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/platform/http_client.h"

namespace analytics {
namespace {

using std::chrono::milliseconds;

// What the rounds keep between the page's timer calls, per service (the class's own members
// are those of the threaded service).
struct Rounds {
    engine::HttpClient client;
    long timer = 0;
    bool posting = false;
    bool stopped = false;
    milliseconds retryDelay{0};
};

std::map<const QueuedAnalytics*, std::unique_ptr<Rounds>>& roundsOf() {
    static std::map<const QueuedAnalytics*, std::unique_ptr<Rounds>> all;
    return all;
}

Rounds* roundsFor(const QueuedAnalytics* service) {
    auto found = roundsOf().find(service);
    return found == roundsOf().end() ? nullptr : found->second.get();
}

}  // namespace

void QueuedAnalytics::startDelivery() {
    auto rounds = std::make_unique<Rounds>();
    rounds->retryDelay = settings_.firstRetryDelay;
    roundsOf()[this] = std::move(rounds);
    run();
}

QueuedAnalytics::~QueuedAnalytics() {
    shutdown();
    roundsOf().erase(this);
}

void QueuedAnalytics::report(const std::string& line) { engine::reportError(log_, line); }

// One round: sends the next batch, or waits for events; the next round is set on a timer.
void QueuedAnalytics::run() {
    Rounds* rounds = roundsFor(this);
    if (!rounds || rounds->stopped || rounds->posting) return;
    rounds->timer = 0;
    auto next = [this](milliseconds delay) {
        Rounds* state = roundsFor(this);
        if (!state || state->stopped) return;
        if (state->timer) emscripten_clear_timeout(state->timer);
        state->timer = emscripten_set_timeout([](void* self) { static_cast<QueuedAnalytics*>(self)->run(); },
                                              static_cast<double>(delay.count()), this);
    };

    queue_.rollIfFull();
    Outgoing outgoing = settings_.collectorUrl.empty() ? Outgoing{} : takeNext();
    if (outgoing.from == Outgoing::From::Nothing) {
        next(settings_.gatherInterval);
        return;
    }
    rounds->posting = true;
    const std::string body = outgoing.body;
    rounds->client.post(settings_.collectorUrl, body, "application/json", postTimeout(),
                        [this, outgoing = std::move(outgoing), next](engine::HttpResponse response) {
                            Rounds* state = roundsFor(this);
                            if (!state) return;
                            state->posting = false;
                            Settled settled = settle(outgoing, response);
                            if (settled.verdict != Verdict::Failed) {
                                if (settled.verdict == Verdict::Refused) report(settled.line);
                                state->retryDelay = settings_.firstRetryDelay;
                                next(milliseconds(0));  // more may be waiting
                                return;
                            }
                            report(settled.line);
                            next(state->retryDelay);
                            state->retryDelay = std::min(state->retryDelay * 2, settings_.longestRetryDelay);
                        });
}

// The page cannot wait: true when nothing is left to deliver and no post is under way.
bool QueuedAnalytics::waitUntilDelivered(milliseconds) {
    Rounds* rounds = roundsFor(this);
    return rounds && !rounds->posting && nothingToDeliver();
}

void QueuedAnalytics::shutdown() {
    Rounds* rounds = roundsFor(this);
    if (!rounds || rounds->stopped) return;
    rounds->stopped = true;
    if (rounds->timer) emscripten_clear_timeout(rounds->timer);
    rounds->timer = 0;
    rounds->client.shutdown();
}

}  // namespace analytics
