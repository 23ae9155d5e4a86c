/*
 * Feeds one OpenAL source from a fixed pool of buffers. A buffer is either in freeBuffers_ or
 * queued on the source: update() takes back the played ones, mixes whole blocks and passes them to
 * queue(), which fills a free buffer and hands it over. If the constructor fails it sets error_
 * and leaves source_ at 0, and update() then only moves the mixer's clock on.
 */
#include "engine/audio/web/web_audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

// Emscripten's OpenAL has the ALC_SOFT_pause_device extension under these names, without a
// header that declares them.
extern "C" void emscripten_alcDevicePauseSOFT(ALCdevice* device);
extern "C" void emscripten_alcDeviceResumeSOFT(ALCdevice* device);

namespace engine {
namespace {
// Eight buffers of 1024 frames: about 170 ms of sound queued at most at 48 kHz, enough to ride
// out a slow frame without a gap.
constexpr int kBufferFrames = 1024;
constexpr int kBufferCount = 8;
}  // namespace

WebAudioOutput::WebAudioOutput(int sampleRate) : mixer_(sampleRate), sampleRate_(sampleRate) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error_ = "audio: the page has no Web Audio";
        return;
    }
    device_ = device;
    ALCint attributes[] = {ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        error_ = "audio: cannot start a Web Audio context";
        return;
    }
    context_ = context;
    ALuint source = 0;
    alGenSources(1, &source);
    freeBuffers_.resize(kBufferCount);
    alGenBuffers(kBufferCount, freeBuffers_.data());
    if (alGetError() != AL_NO_ERROR || source == 0) {
        error_ = "audio: cannot make a streaming source";
        freeBuffers_.clear();
        return;
    }
    // Set last, so a nonzero source_ means that device, context and buffers are there too;
    // isOpen() and update() rely on it.
    source_ = source;
}

WebAudioOutput::~WebAudioOutput() {
    if (source_) {
        // The order runs from the inside out: source, buffers, context, device. OpenAL refuses to
        // delete a buffer still attached to a source, or to close a device that still has a
        // context.
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
    if (!freeBuffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(freeBuffers_.size()), freeBuffers_.data());
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void WebAudioOutput::setPaused(bool paused) {
    if (!device_) return;
    if (paused)
        emscripten_alcDevicePauseSOFT(static_cast<ALCdevice*>(device_));
    else
        emscripten_alcDeviceResumeSOFT(static_cast<ALCdevice*>(device_));
}

void WebAudioOutput::update(double seconds) {
    if (!source_) {
        mixer_.advance(seconds);
        return;
    }
    // Buffers the source has played come back for new sound.
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        freeBuffers_.push_back(buffer);
    }
    // The part of a block left over is carried to the next frame. At 48 kHz a frame of 1/60 s owes
    // 800 frames: the first call mixes nothing, the second has 1600, mixes 1024 and keeps 576.
    owedFrames_ += seconds * sampleRate_;
    scratch_.resize(static_cast<size_t>(kBufferFrames) * Mixer::kOutputChannels);
    while (owedFrames_ >= kBufferFrames) {
        mixer_.mix(scratch_.data(), kBufferFrames);
        owedFrames_ -= kBufferFrames;
        queue(scratch_.data(), kBufferFrames);
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // Starts the source the first time, and again after a slow frame let the queue run dry, since
    // OpenAL stops a source that has played all its buffers.
    if (state != AL_PLAYING && queued > 0) alSourcePlay(source_);
}

void WebAudioOutput::queue(const float* frames, int count) {
    if (freeBuffers_.empty()) return;  // the queue is full (or not playing yet): drop
    ALuint buffer = freeBuffers_.back();
    freeBuffers_.pop_back();
    std::vector<short> pcm(static_cast<size_t>(count) * Mixer::kOutputChannels);
    // Loud mixes can exceed 1, and the clamp keeps them within a short: 1.5 becomes 32767 rather
    // than a value that doesn't fit.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<short>(std::clamp(frames[i], -1.0f, 1.0f) * 32767.0f);
    // OpenAL copies the samples, so `pcm` may go out of scope while the buffer is still queued.
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(short)), sampleRate_);
    alSourceQueueBuffers(source_, 1, &buffer);
}

}  // namespace engine
