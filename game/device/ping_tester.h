// A second connectivity diagnostic: when created it pings the configured address and checks
// every two seconds of real time until the answer is in, for as long as its object lives. It
// keeps nothing and logs nothing; gethostbyname is there for code that wants an address.
#pragma once

#include <string>

#include "engine/core/reflection.h"

namespace game {

class PingTester : public engine::Component {
public:
    void awake() override;

    engine::Routine PingGoogle();
    // The first address the resolver gives for `host`; empty when it gives none. Blocks until
    // the resolver answers.
    std::string gethostbyname(std::string host);

    bool waiting() const { return waiting_; }

private:
    bool waiting_ = false;
};

}  // namespace game
