// Browser output: the mixer's sound goes to the page's Web Audio through OpenAL, as a queue of
// short buffers on one streaming source. The browser runs everything on one thread, so the
// mixer is pulled on the main thread each frame: `update` mixes as many frames as the frame's
// wall-clock time and queues them. While the queue is full the mixed frames are dropped, so the
// mixer's clock still keeps time and is-playing ends when a clip would. The page makes one on
// the player's first tap or key (browsers let no sound start before), and pauses it while the
// page is hidden.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

class WebAudioOutput final : public AudioOutput {
public:
    explicit WebAudioOutput(int sampleRate = Mixer::kDefaultSampleRate);
    ~WebAudioOutput() override;
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    Mixer& mixer() override { return mixer_; }
    // `seconds` is the frame's wall-clock time: sound keeps playing while the game is paused.
    void update(double seconds) override;

    bool isOpen() const { return source_ != 0; }
    // The page was hidden or came back: Web Audio stops and goes on where it was.
    void setPaused(bool paused);
    const std::string& error() const { return error_; }

private:
    void queue(const float* frames, int count);

    Mixer mixer_;
    int sampleRate_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    unsigned source_ = 0;
    std::vector<unsigned> freeBuffers_;
    std::vector<float> scratch_;
    double owedFrames_ = 0;
    std::string error_;
};

}  // namespace engine
