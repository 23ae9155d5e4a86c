// Where the share action sends its text. A phone hands it to the system's share sheet; the
// desktop build has none, so each offer is written to the debug log as one line and kept here,
// and a window build may install a route (the clipboard, for one).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace game {

struct ShareOffer {
    std::string subject;
    std::string body;
};

class ShareChannel {
public:
    using Route = std::function<void(const ShareOffer&)>;

    static void share(const ShareOffer& offer) {
        engine::Log::write("Share: " + oneLine(offer.subject) + ": " + oneLine(offer.body));
        state().offered.push_back(offer);
        if (state().route) state().route(offer);
    }
    // Every offer since the last clear, oldest first.
    static const std::vector<ShareOffer>& offered() { return state().offered; }
    static void clear() { state().offered.clear(); }
    // An empty route leaves the offers in the log only.
    static void setRoute(Route route) { state().route = std::move(route); }

private:
    struct State {
        std::vector<ShareOffer> offered;
        Route route;
    };
    static State& state() {
        static State s;
        return s;
    }
    // A line break inside the text would split the log line.
    static std::string oneLine(std::string text) {
        for (char& c : text)
            if (c == '\n' || c == '\r') c = ' ';
        return text;
    }
};

}  // namespace game
