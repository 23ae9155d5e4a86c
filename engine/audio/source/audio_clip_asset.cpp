#include "engine/audio/source/audio_clip_asset.h"

#include <map>
#include <stdexcept>

#include "engine/audio/sound_file_reader.h"
#include "engine/audio/source/audio_engine.h"
#include "engine/core/asset_directory.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::map<std::string, std::weak_ptr<AudioClipAsset>>& loadedClipAssets() {
    static std::map<std::string, std::weak_ptr<AudioClipAsset>> loaded;
    return loaded;
}

// Headless runs never mix: their clips keep the length and leave the samples in the file.
SoundContent contentForOutput() {
    return AudioEngine::instance().output().audible() ? SoundContent::Samples : SoundContent::LengthOnly;
}

}  // namespace

std::shared_ptr<AudioClipAsset> AudioClipAsset::loadAsset(const std::string& path) {
    auto& loaded = loadedClipAssets();
    const SoundContent content = contentForOutput();
    if (auto it = loaded.find(path); it != loaded.end())
        if (auto shared = it->second.lock()) {
            if (content == SoundContent::Samples && !shared->clip_->hasSamples()) shared->loadSamples();
            return shared;
        }
    SoundReadResult result = loadSoundFile(engine::assetPath(path), content);
    if (!result.ok()) throw std::runtime_error(result.error);
    auto asset = std::make_shared<AudioClipAsset>(path, result.clip);
    loaded[path] = asset;
    return asset;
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
        if (auto asset = weak.lock(); asset && !asset->clip_->hasSamples()) asset->loadSamples();
}

}  // namespace engine
