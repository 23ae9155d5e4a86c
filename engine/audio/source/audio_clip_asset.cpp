#include "engine/audio/source/audio_clip_asset.h"

#include <map>
#include <stdexcept>

#include "engine/audio/sound_file_reader.h"
#include "engine/audio/source/audio_engine.h"
#include "engine/core/asset_directory.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Weak references, so the map keeps no asset alive; an expired entry stays until its path is
// loaded again.
std::map<std::string, std::weak_ptr<AudioClipAsset>>& loadedClipAssets() {
    static std::map<std::string, std::weak_ptr<AudioClipAsset>> loaded;
    return loaded;
}

// Headless runs never mix: their clips keep the length and leave the samples in the file.
bool heard() { return AudioEngine::instance().output().audible(); }

}  // namespace

std::shared_ptr<AudioClipAsset> AudioClipAsset::loadAsset(const std::string& path) {
    auto& loaded = loadedClipAssets();
    if (auto it = loaded.find(path); it != loaded.end())
        if (auto shared = it->second.lock()) {
            if (heard() && !shared->clip_->hasSamples() && !shared->decodesOnPlay()) shared->loadSamples();
            return shared;
        }
    const std::string file = engine::assetPath(path);
    SoundReadResult result = loadSoundFile(file, SoundContent::LengthOnly);
    // A short clip heard now is read whole at once, so that a fault anywhere in it refuses the load.
    if (result.ok() && heard() && result.clip->durationSeconds() <= kDecodeOnPlaySeconds)
        result = loadSoundFile(file, SoundContent::Samples);
    if (!result.ok()) throw std::runtime_error(result.error);
    auto asset = std::make_shared<AudioClipAsset>(path, result.clip);
    loaded[path] = asset;
    return asset;
}

const AudioClipPtr& AudioClipAsset::clipToPlay() {
    if (!clip_->hasSamples() && heard()) loadSamples();
    return clip_;
}

void AudioClipAsset::loadSamples() {
    SoundReadResult result = loadSoundFile(engine::assetPath(path_));
    if (!result.ok()) {
        Log::warning("AudioClipAsset: " + result.error + "; the sound stays silent");
        return;
    }
    clip_ = result.clip;
}

void AudioClipAsset::loadSamplesOfLoadedClips() {
    for (auto& [path, weak] : loadedClipAssets())
        if (auto asset = weak.lock(); asset && !asset->clip_->hasSamples() && !asset->decodesOnPlay())
            asset->loadSamples();
}

}  // namespace engine
