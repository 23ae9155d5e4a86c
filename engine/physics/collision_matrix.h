// Which of the 32 layers collide with which. Every pair collides unless switched off; a pair that
// does not collide makes neither contacts nor trigger events.
//
// File format (assets/physics/collision_matrix.json):
//   { "layers": [ {"number": 9, "name": "Debris"}, ... ],
//     "ignore": [ ["Debris", "Debris"], [9, 12] ] }
// Layers are named for readability; "ignore" lists the pairs that do not collide, each side a
// layer number or a name from "layers".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"

namespace engine {

class CollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    bool collides(int layerA, int layerB) const;
    // Out-of-range layers are ignored (they never reach the world: objects are clamped on use).
    void setCollides(int layerA, int layerB, bool collide);

    // The layer's name, or "" when it has none.
    const std::string& layerName(int layer) const;
    // The number of the layer with that name, or -1.
    int layerNamed(std::string_view name) const;
    void setLayerName(int layer, std::string name);

    static constexpr const char* kDefaultFile = "physics/collision_matrix.json";

    // Throws DataError (where = "<source>:/ignore/3/0", or "<source>:line:column" for malformed
    // JSON) on bad data.
    static CollisionMatrix parse(std::string_view jsonText, const std::string& source);
    // `path` relative to the asset directory, or absolute; errors name it as given.
    static CollisionMatrix loadFile(const std::string& path);
    // The game's matrix: physics/collision_matrix.json in the asset directory.
    static CollisionMatrix loadDefault();

    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<uint32_t, kLayerCount> collideMask_ = filledMasks();
    std::array<std::string, kLayerCount> names_{};

    static std::array<uint32_t, kLayerCount> filledMasks() {
        std::array<uint32_t, kLayerCount> masks{};
        masks.fill(0xffffffffu);
        return masks;
    }
};

}  // namespace engine
