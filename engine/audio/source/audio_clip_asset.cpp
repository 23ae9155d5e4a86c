#include "engine/audio/source/audio_clip_asset.h"

#include <map>
#include <stdexcept>

#include "engine/audio/wav_reader.h"
#include "engine/core/asset_directory.h"

namespace engine {

std::shared_ptr<AudioClipAsset> AudioClipAsset::loadAsset(const std::string& path) {
    static std::map<std::string, std::weak_ptr<AudioClipAsset>> loaded;
    if (auto it = loaded.find(path); it != loaded.end())
        if (auto shared = it->second.lock()) return shared;
    WavReadResult result = loadWavFile(engine::assetPath(path));
    if (!result.ok()) throw std::runtime_error(result.error);
    auto asset = std::make_shared<AudioClipAsset>(path, result.clip);
    loaded[path] = asset;
    return asset;
}

}  // namespace engine
