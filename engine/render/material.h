// A material: the colour and main texture of a surface. Materials are shared assets loaded from
// assets/materials/<name>.json and cached by path, so every renderer that names the same file
// shares one object and recolouring it recolours them all. A renderer's material() makes a
// private copy for one object.
//
// The main texture is procedural: a pattern that mixes `color` (where the pattern is lit) with
// `secondColor`. A sky material paints `color` at the top of the view and `secondColor` at the
// bottom.
//
// A translucent material (set in code, as the ghost racer's) lets what is behind it show through
// by its colour's alpha: drawn after everything opaque, blended. Any other is opaque whatever its
// alpha.
//
// File form: {"color": "#RRGGBB" | [r, g, b, a], "secondColor": ..., "mainTexture": "stripes",
//             "mainTextureOffset": [x, y], "mainTextureScale": [x, y]} — every key optional.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace engine {

// Lane: a surface in the main colour with edge lines and a dashed centre line in the second.
enum class TextureKind { None, Stripes, Waves, Panels, Checker, Lane };
inline constexpr int kTextureKindCount = 6;

template <>
struct EnumNames<TextureKind> {
    static constexpr bool available = true;
    static const std::array<std::string_view, kTextureKindCount>& names() {
        static constexpr std::array<std::string_view, kTextureKindCount> list = {"none",   "stripes", "waves",
                                                                                 "panels", "checker", "lane"};
        return list;
    }
};

class Material {
public:
    Material() = default;
    // A copy is a new material with the same look and no asset path of its own.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // The shared material of an asset file; loads it on first use. Throws DataError naming the
    // file on a missing file or bad content.
    static std::shared_ptr<Material> loadAsset(const std::string& pathUnderAssets);
    // Builds a material from the file form above; `where` names the source in errors.
    static std::shared_ptr<Material> fromJson(const Json& data, const std::string& where);
    // Forgets cached assets (tests that edit shared materials start clean).
    static void clearAssetCache();

    const std::string& assetPath() const { return assetPath_; }
    // Display name: the asset path, or "<source> (Instance)" for a per-object copy.
    const std::string& name() const { return name_; }

    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    Color secondColor() const { return secondColor_; }
    void setSecondColor(Color color) { secondColor_ = color; }
    TextureKind mainTexture() const { return mainTexture_; }
    void setMainTexture(TextureKind kind) { mainTexture_ = kind; }
    Vector2 mainTextureOffset() const { return mainTextureOffset_; }
    void setMainTextureOffset(Vector2 offset) { mainTextureOffset_ = offset; }
    Vector2 mainTextureScale() const { return mainTextureScale_; }
    void setMainTextureScale(Vector2 scale) { mainTextureScale_ = scale; }
    bool translucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

private:
    std::string assetPath_;
    std::string name_;
    Color color_ = Color::white();
    Color secondColor_ = Color::black();
    TextureKind mainTexture_ = TextureKind::None;
    Vector2 mainTextureOffset_{0, 0};
    Vector2 mainTextureScale_{1, 1};
    bool translucent_ = false;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
