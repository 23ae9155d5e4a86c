/*
 * Mixes the voices of many channels into one stereo stream, or only keeps their time when nobody
 * listens. Calls from the main thread update a view of each channel at once and queue a command.
 * mix and advance take the queue, apply it to the mixing state, then run the voices by sample or
 * by arithmetic. Clips that end on their own are reported back through a second list, which the
 * main thread drains before it answers isPlaying. Both lists are guarded by one mutex, held just
 * long enough to swap or append.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // also turns NaN into silence
    return std::min(volume, 1.0f);
}

// Moves `current` toward `target` by at most `step`; lands exactly on the target on the last
// step despite rounding, so a glide over N frames really ends after N frames.
float glide(float current, float target, float step) {
    const float distance = target - current;
    if (std::fabs(distance) <= step * 1.001f) return target;
    return distance > 0 ? current + step : current - step;
}

}  // namespace

// The initialisers run before the rate is checked in the body, so they hold the rate and the ramp
// to at least 1. That keeps the division for the ramp step valid even for a rate about to be
// refused.
Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate),
      rampFrames_(static_cast<std::size_t>(std::max(1.0, std::round(kRampSeconds * std::max(sampleRate, 1))))),
      rampStep_(1.0f / static_cast<float>(rampFrames_)) {
    if (sampleRate <= 0) throw std::invalid_argument("Mixer: sample rate must be positive");
}

// ---- main thread ---------------------------------------------------------------------------

void Mixer::push(Command command) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(command));
}

ChannelId Mixer::createChannel() {
    const ChannelId id = nextChannel_++;
    // The view exists before the mixing side has heard of the channel, so the new id can be used
    // straight away; its commands queue up behind Create.
    views_[id] = ChannelView{};
    push({CommandType::Create, id, nullptr});
    return id;
}

void Mixer::destroyChannel(ChannelId channel) {
    // With the view gone, later calls for this id queue nothing, so Destroy is the last command
    // for its channel.
    if (views_.erase(channel) == 0) return;
    push({CommandType::Destroy, channel, nullptr});
}

void Mixer::play(ChannelId channel, AudioClipPtr clip, bool loop) {
    drainEnded();  // keeps the report queue short even when nobody asks isPlaying
    auto it = views_.find(channel);
    if (it == views_.end()) return;
    ChannelView& view = it->second;
    // Tells this play from earlier ones. If clip 1 ends just as clip 2 is started, the report
    // carries generation 1 while the view holds 2, and clip 2 still counts as playing. A null clip
    // raises it too.
    ++view.generation;
    view.playing = clip != nullptr;
    if (!clip) {
        push({CommandType::Stop, channel, nullptr});
        return;
    }
    push({CommandType::Play, channel, std::move(clip), loop, 1.0f, view.generation});
}

// One-shots leave the view alone, so isPlaying does not see them. The scale has no upper limit
// here; the final mix is clamped instead.
void Mixer::playOnce(ChannelId channel, AudioClipPtr clip, float volumeScale) {
    if (!clip || !views_.contains(channel)) return;
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    push({CommandType::PlayOnce, channel, std::move(clip), false, scale, 0});
}

void Mixer::stop(ChannelId channel) {
    auto it = views_.find(channel);
    if (it == views_.end()) return;
    // Takes effect for isPlaying at once, while the sound itself still fades out.
    it->second.playing = false;
    push({CommandType::Stop, channel, nullptr});
}

void Mixer::drainEnded() const {
    std::vector<Ended> ended;
    {
        std::lock_guard lock(mutex_);
        // Swapping leaves the lock after a moment, so the mixing side does not wait while the
        // views are searched.
        ended.swap(ended_);
    }
    for (const Ended& e : ended) {
        auto it = views_.find(e.channel);
        // A later `play` has its own generation and keeps playing.
        if (it != views_.end() && it->second.generation == e.generation) it->second.playing = false;
    }
}

bool Mixer::isPlaying(ChannelId channel) const {
    drainEnded();
    auto it = views_.find(channel);
    return it != views_.end() && it->second.playing;
}

void Mixer::setChannelVolume(ChannelId channel, float volume) {
    auto it = views_.find(channel);
    if (it == views_.end()) return;
    it->second.volume = clampVolume(volume);
    push({CommandType::ChannelVolume, channel, nullptr, false, it->second.volume, 0});
}

float Mixer::channelVolume(ChannelId channel) const {
    auto it = views_.find(channel);
    return it == views_.end() ? 0.0f : it->second.volume;
}

void Mixer::setChannelPitch(ChannelId channel, float pitch) {
    auto it = views_.find(channel);
    if (it == views_.end()) return;
    // A pitch that is not finite counts as 1. The lower limit keeps positions moving forward, so a
    // clip that does not loop reaches its end.
    it->second.pitch = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.25f, 4.0f);
    push({CommandType::ChannelPitch, channel, nullptr, false, it->second.pitch, 0});
}

float Mixer::channelPitch(ChannelId channel) const {
    auto it = views_.find(channel);
    return it == views_.end() ? 1.0f : it->second.pitch;
}

void Mixer::setMasterVolume(float volume) {
    masterVolume_ = clampVolume(volume);
    push({CommandType::MasterVolume, kNoChannel, nullptr, false, masterVolume_, 0});
}

// ---- audio thread --------------------------------------------------------------------------

Mixer::Voice Mixer::makeVoice(AudioClipPtr clip, bool loop, float scale) const {
    Voice voice;
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output steps by 0.5. The rate is
    // read here because the next line moves the clip away.
    voice.step = static_cast<double>(clip->sampleRate()) / sampleRate_;
    voice.clip = std::move(clip);
    voice.loop = loop;
    voice.scale = scale;
    return voice;
}

void Mixer::fadeOut(Voice& voice) {
    // A voice that was stopped or replaced no longer speaks for its channel, so its end is not
    // reported.
    voice.isChannelClip = false;
    // Restarting the countdown would make a second stop lengthen the fade.
    if (voice.fading) return;  // already on its way out
    voice.fading = true;
    voice.fadeFramesLeft = rampFrames_;
}

void Mixer::applyCommands() {
    {
        std::lock_guard lock(mutex_);
        // The list handed over was emptied after the last pass, so the queue starts empty and the
        // commands can be applied without the lock.
        applying_.swap(queued_);
    }
    for (const Command& command : applying_) apply(command);
    applying_.clear();  // keeps its capacity for the next swap; drops clip references here
}

void Mixer::apply(const Command& command) {
    // The master volume belongs to no channel, so it has to be dealt with before the channel
    // lookup, which would drop it.
    if (command.type == CommandType::MasterVolume) {
        mixMasterTarget_ = command.value;
        const bool silent = std::all_of(channels_.begin(), channels_.end(),
                                        [](const ChannelMix& channel) { return channel.voices.empty(); });
        if (silent) mixMasterVolume_ = command.value;  // nothing to click
        return;
    }
    if (command.type == CommandType::Create) {
        auto at = channelPlace(command.channel);
        // Inserting at the sorted place keeps the channels in id order, which the binary search in
        // channelPlace depends on.
        if (at == channels_.end() || at->id != command.channel) at = channels_.insert(at, ChannelMix{});
        *at = ChannelMix{command.channel};
        return;
    }
    ChannelMix* found = findChannel(command.channel);
    if (!found || found->destroyed) return;
    ChannelMix& channel = *found;
    switch (command.type) {
        case CommandType::Destroy:
            channel.destroyed = true;
            // Lets a channel without voices go at the end of this pass. One that still sounds
            // stays until its fades finish, each of which asks for another sweep.
            dropDue_ = true;
            for (Voice& v : channel.voices) fadeOut(v);
            break;
        case CommandType::Play: {
            // The old clip fades while the new one starts at full level, so the two overlap for
            // one ramp. One-shots on the channel play on.
            for (Voice& v : channel.voices)
                if (v.isChannelClip) fadeOut(v);
            // An empty clip has no frame to read and no length to wrap by, so it counts as ended
            // at once and gets no voice.
            if (command.clip->frames() == 0) {
                endedThisMix_.push_back({command.channel, command.generation});
                break;
            }
            Voice voice = makeVoice(command.clip, command.loop, 1.0f);
            voice.isChannelClip = true;
            voice.generation = command.generation;
            channel.voices.push_back(std::move(voice));
            break;
        }
        case CommandType::PlayOnce:
            if (command.clip->frames() > 0) channel.voices.push_back(makeVoice(command.clip, false, command.value));
            break;
        case CommandType::Stop:
            // Unlike Play, this fades the one-shots as well.
            for (Voice& v : channel.voices) fadeOut(v);
            break;
        case CommandType::ChannelVolume:
            channel.targetVolume = command.value;
            // With nothing sounding a change cannot click: take it at once.
            if (channel.voices.empty()) channel.volume = command.value;
            break;
        case CommandType::ChannelPitch: channel.pitch = command.value; break;
        case CommandType::Create:
        case CommandType::MasterVolume: break;
    }
}

// Without an output buffer the volumes, fades and positions still move on, but no samples are
// read.
void Mixer::render(float* out, std::size_t frames) {
    for (std::size_t frame = 0; frame < frames; ++frame) {
        mixMasterVolume_ = glide(mixMasterVolume_, mixMasterTarget_, rampStep_);
        float left = 0.0f;
        float right = 0.0f;
        for (ChannelMix& channel : channels_) {
            channel.volume = glide(channel.volume, channel.targetVolume, rampStep_);
            const float channelGain = mixMasterVolume_ * channel.volume;
            for (Voice& voice : channel.voices) {
                if (voice.finished) continue;
                if (voice.fading) {
                    // Counted in whole frames so the fade ends exactly after rampFrames.
                    if (voice.fadeFramesLeft == 0) {
                        voice.finished = true;
                        dropDue_ = true;
                        continue;
                    }
                    // Counting down first makes the first faded frame quieter already: a ramp of 4
                    // gives 0.75, 0.5, 0.25 and 0, and the voice is finished on the frame after.
                    --voice.fadeFramesLeft;
                    voice.fade = std::min(voice.fade, static_cast<float>(voice.fadeFramesLeft) * rampStep_);
                }
                const AudioClip& clip = *voice.clip;
                const std::size_t clipFrames = clip.frames();
                if (out && clip.hasSamples()) {
                    // Blends two neighbouring frames: position 10.25 takes three quarters of frame
                    // 10 and one quarter of frame 11.
                    const auto index = static_cast<std::size_t>(voice.position);
                    const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
                    std::size_t next = index + 1;
                    // After the last frame a loop blends towards its first one, while other clips
                    // hold the last instead of reading past the end.
                    if (next >= clipFrames) next = voice.loop ? 0 : index;
                    const float gain = channelGain * voice.scale * voice.fade;
                    const float l0 = clip.sample(index, 0), l1 = clip.sample(next, 0);
                    const float r0 = clip.sample(index, 1), r1 = clip.sample(next, 1);
                    left += (l0 + (l1 - l0) * fraction) * gain;
                    right += (r0 + (r1 - r0) * fraction) * gain;
                }
                voice.position += voice.step * channel.pitch;
                if (voice.position >= static_cast<double>(clipFrames)) {
                    if (voice.loop) {
                        // Keeping the overshoot holds the loop in time: in a clip of 100 frames,
                        // 100.5 becomes 0.5 and not 0.
                        voice.position = std::fmod(voice.position, static_cast<double>(clipFrames));
                    } else {
                        voice.finished = true;
                        dropDue_ = true;
                        // One-shots and voices that are fading out do not carry the flag, so they
                        // end without a report.
                        if (voice.isChannelClip) endedThisMix_.push_back({channel.id, voice.generation});
                    }
                }
            }
        }
        if (out) {
            // Voices are summed without a limit, so several loud ones together can leave the
            // range.
            out[2 * frame] = std::clamp(left, -1.0f, 1.0f);
            out[2 * frame + 1] = std::clamp(right, -1.0f, 1.0f);
        }
    }
    // Erasing waits until here because the loops above hold references into the voice and channel
    // lists.
    dropFinished();
}

std::vector<Mixer::ChannelMix>::iterator Mixer::channelPlace(ChannelId id) {
    return std::lower_bound(channels_.begin(), channels_.end(), id,
                            [](const ChannelMix& c, ChannelId wanted) { return c.id < wanted; });
}

Mixer::ChannelMix* Mixer::findChannel(ChannelId id) {
    auto at = channelPlace(id);
    return at != channels_.end() && at->id == id ? &*at : nullptr;
}

void Mixer::dropFinished() {
    // Finished voices are skipped while mixing; they and destroyed, silent channels go here.
    if (!dropDue_) return;
    dropDue_ = false;
    // One sweep does both jobs: each channel loses its finished voices first, then goes itself if
    // it was destroyed and none are left.
    std::erase_if(channels_, [](ChannelMix& channel) {
        std::erase_if(channel.voices, [](const Voice& v) { return v.finished; });
        return channel.destroyed && channel.voices.empty();
    });
}

void Mixer::skip(std::size_t frames) {
    // The headless clock: the same positions, fades and endings as mixing `frames` frames, worked
    // out per voice instead of per sample.
    const float glideDistance = rampStep_ * static_cast<float>(frames);
    auto glideBy = [glideDistance](float current, float target) {
        const float distance = target - current;
        // Uses the same tolerance as glide, so a jump of many frames lands on the target as single
        // steps would.
        if (std::fabs(distance) <= glideDistance * 1.001f) return target;
        return distance > 0 ? current + glideDistance : current - glideDistance;
    };
    mixMasterVolume_ = glideBy(mixMasterVolume_, mixMasterTarget_);
    for (ChannelMix& channel : channels_) {
        channel.volume = glideBy(channel.volume, channel.targetVolume);
        for (Voice& voice : channel.voices) {
            if (voice.finished) continue;
            std::size_t heard = frames;
            if (voice.fading) {
                if (voice.fadeFramesLeft <= frames) {
                    // Silent before the clip could end: it stops without counting as ended.
                    voice.finished = true;
                    dropDue_ = true;
                    continue;
                }
                voice.fadeFramesLeft -= frames;
                voice.fade = std::min(voice.fade, static_cast<float>(voice.fadeFramesLeft) * rampStep_);
            }
            const auto clipFrames = static_cast<double>(voice.clip->frames());
            // Takes all the frames in one step, which holds because the pitch changes only between
            // passes.
            voice.position += voice.step * channel.pitch * static_cast<double>(heard);
            if (voice.position >= clipFrames) {
                if (voice.loop) {
                    // Any number of rounds can pass in one call: position 350 in a clip of 100
                    // frames becomes 50.
                    voice.position = std::fmod(voice.position, clipFrames);
                } else {
                    voice.finished = true;
                    dropDue_ = true;
                    if (voice.isChannelClip) endedThisMix_.push_back({channel.id, voice.generation});
                }
            }
        }
    }
    dropFinished();
}

void Mixer::mix(float* out, std::size_t frames) {
    // Commands go first, so a play queued before this call is heard in this buffer.
    applyCommands();
    render(out, frames);
    // Tested after both steps, since applying a command can also end a clip, as an empty one does.
    if (!endedThisMix_.empty()) {
        std::lock_guard lock(mutex_);
        ended_.insert(ended_.end(), endedThisMix_.begin(), endedThisMix_.end());
        endedThisMix_.clear();
    }
}

void Mixer::advance(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        mix(nullptr, 0);  // still applies the commands
        return;
    }
    const double exact = seconds * sampleRate_ + advanceRemainder_;
    const double whole = std::floor(exact);
    // Carries the part of a frame over so the clock does not fall behind: at 1000 Hz, two steps of
    // 0.0625 seconds give 62 and then 63 frames.
    advanceRemainder_ = exact - whole;
    applyCommands();
    skip(static_cast<std::size_t>(whole));
    // Endings are handed over before returning, so isPlaying reflects this step as soon as the
    // call is done.
    if (!endedThisMix_.empty()) {
        std::lock_guard lock(mutex_);
        ended_.insert(ended_.end(), endedThisMix_.begin(), endedThisMix_.end());
        endedThisMix_.clear();
    }
}

}  // namespace engine
