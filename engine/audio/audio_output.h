// Where the mixer's sound goes. The runtime owns one output and calls `update` once per frame
// with the frame's game-time duration; the output decides what drives the mixer's clock.
#pragma once

#include "engine/audio/mixer.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual Mixer& mixer() = 0;
    virtual void update(double gameSeconds) = 0;
    // Whether the mix is heard; clips loaded for an output that is not need no samples.
    virtual bool audible() const { return true; }
};

}  // namespace engine
