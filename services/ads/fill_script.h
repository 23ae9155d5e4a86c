// How the house-advert network answers: per kind of advert, how long a load takes and the
// sequence of outcomes that loads get in turn (the sequence then repeats); how long a shown
// full-screen advert lasts. Read from a JSON file such as assets/ads/house_adverts.json:
//
//   { "startSeconds": 0.2, "startSucceeds": true, "userAge": 0, "eventSeconds": 0.02,
//     "banner": { "loadSeconds": 0.5, "outcomes": ["fill"] },
//     "interstitial": { "loadSeconds": 0.5, "outcomes": ["fill", "no fill", "error"],
//                       "showSeconds": 5, "closableAfterSeconds": 3 }, ... }
//
// Every key is optional; a missing kind fills after half a second.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "services/ads/ad_types.h"

namespace adsdk {

enum class LoadOutcome { Fill, NoFill, Error };

struct KindScript {
    double loadSeconds = 0.5;
    std::vector<LoadOutcome> outcomes{LoadOutcome::Fill};
    // Full-screen kinds: how long the advert plays; the interstitial's close control appears
    // after closableAfterSeconds.
    double showSeconds = 5;
    double closableAfterSeconds = 3;
};

struct FillScript {
    double startSeconds = 0.2;  // from start() to the initialisation event
    bool startSucceeds = true;
    int userAge = 0;
    double eventSeconds = 0.02;  // latency of every other event (open, close, reward)
    KindScript kinds[kAdKindCount];

    KindScript& of(AdKind kind) { return kinds[static_cast<int>(kind)]; }
    const KindScript& of(AdKind kind) const { return kinds[static_cast<int>(kind)]; }

    // Parses the file's text; `source` names it in errors.
    static FillScript parse(const std::string& text, const std::string& source);
    static FillScript fromFile(const std::string& path);
};

// A script that cannot be used; the message names the file and the key.
class FillScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace adsdk
