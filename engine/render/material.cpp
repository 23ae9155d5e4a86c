/*
 * Builds materials from JSON and keeps one shared object per asset path. loadAsset looks in the
 * cache first; on a miss it reads and parses the text, hands it to fromJson for checking and field
 * reading, then stamps the path on the result and stores it. Copies made by the copy constructor
 * stay outside the cache.
 */
#include "engine/render/material.h"

#include <map>

#include "engine/core/asset_directory.h"
#include "engine/platform/html_color.h"

namespace engine {
namespace {

std::map<std::string, MaterialPtr, std::less<>>& assetCache() {
    static std::map<std::string, MaterialPtr, std::less<>> cache;
    return cache;
}

// Field values reuse the scene codecs, so a material file reads exactly like a scene field.
template <class T>
void readOptional(const Json& data, const char* key, T& out, ReadContext& context) {
    // A missing key leaves out untouched, so the material keeps its default member value.
    auto it = data.find(key);
    if (it == data.end()) return;
    PathScope scope(context, key);
    FieldCodec<T>::read(*it, out, context);
}

}  // namespace

// assetPath_ is deliberately not copied and stays empty. A copy of materials/car.json is named
// "materials/car.json (Instance)", and a copy of that copy gets a second " (Instance)", since it
// has only a name to build on.
Material::Material(const Material& other)
    : name_((other.assetPath_.empty() ? other.name_ : other.assetPath_) + " (Instance)"), color_(other.color_),
      secondColor_(other.secondColor_), mainTexture_(other.mainTexture_), mainTextureOffset_(other.mainTextureOffset_),
      mainTextureScale_(other.mainTextureScale_), translucent_(other.translucent_) {}

MaterialPtr Material::fromJson(const Json& data, const std::string& where) {
    ReadContext context;
    context.path = where;
    if (!data.is_object()) context.fail("a material is an object of fields, found " + describeJsonType(data));
    // A field added to the file form must be listed here as well as read below, or the loop
    // reports it as unknown. translucent is absent, so files cannot set it.
    static const char* const known[] = {"color", "secondColor", "mainTexture", "mainTextureOffset", "mainTextureScale"};
    for (auto it = data.begin(); it != data.end(); ++it) {
        bool isKnown = false;
        for (const char* key : known) isKnown = isKnown || it.key() == key;
        if (!isKnown) context.fail("unknown material field \"" + it.key() + "\"");
    }
    auto material = std::make_shared<Material>();
    readOptional(data, "color", material->color_, context);
    readOptional(data, "secondColor", material->secondColor_, context);
    readOptional(data, "mainTexture", material->mainTexture_, context);
    // Kinds 0 to 5 pass. The check works on the number, whatever the codec let through.
    if (static_cast<int>(material->mainTexture_) < 0 || static_cast<int>(material->mainTexture_) >= kTextureKindCount)
        throw DataError(where + "/mainTexture", "no such texture kind");
    readOptional(data, "mainTextureOffset", material->mainTextureOffset_, context);
    readOptional(data, "mainTextureScale", material->mainTextureScale_, context);
    return material;
}

MaterialPtr Material::loadAsset(const std::string& pathUnderAssets) {
    auto& cache = assetCache();
    if (auto it = cache.find(pathUnderAssets); it != cache.end()) return it->second;
    MaterialPtr material;
    try {
        // With exceptions switched off, bad JSON comes back as a discarded value, which the next
        // line turns into a DataError.
        Json data = Json::parse(readAssetText(pathUnderAssets), nullptr, false);
        if (data.is_discarded()) throw DataError(pathUnderAssets, "the file is not valid JSON");
        material = fromJson(data, pathUnderAssets);
    } catch (const DataError& e) {
        // Callers that catch std::exception only see what(): name the file and the place there.
        throw DataError(e.where(), "material " + e.where() + ": " + e.what());
    }
    material->assetPath_ = pathUnderAssets;
    material->name_ = pathUnderAssets;
    // Stored only after everything succeeded, so a failed load leaves no entry and the next call
    // reads the file again.
    cache[pathUnderAssets] = material;
    return material;
}

// Renderers that hold a material keep it alive, but a later load of the same path makes a separate
// object.
void Material::clearAssetCache() { assetCache().clear(); }

}  // namespace engine
