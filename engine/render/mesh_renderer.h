// Draws one primitive mesh with a material at its object's transform. Disabled renderers and
// renderers on switched-off objects are not drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace engine {

enum class MeshKind { Box, Plane, Cylinder, Sphere, Cone, Custom };
inline constexpr int kMeshKindCount = 6;

template <>
struct EnumNames<MeshKind> {
    static constexpr bool available = true;
    static const std::array<std::string_view, kMeshKindCount>& names() {
        static constexpr std::array<std::string_view, kMeshKindCount> list = {"Box",    "Plane", "Cylinder",
                                                                              "Sphere", "Cone",  "Custom"};
        return list;
    }
};

class MeshRenderer : public Component {
public:
    MeshKind mesh = MeshKind::Box;
    // A Custom mesh: positions in object space and triangles as index triples.
    std::vector<Vector3> customVertices;
    std::vector<int> customIndices;
    MaterialPtr sharedMaterial;

    // This object's own material: copied from sharedMaterial on first call, then kept, so
    // changes made through it touch no other object. With no shared material it starts white.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // The material drawn: the object's own copy once made, otherwise the shared one (may be null).
    const Material* drawnMaterial() const { return ownMaterial_ ? ownMaterial_.get() : sharedMaterial.get(); }

    // Tint shortcut: the colour of this object's own material.
    Color color() const;
    void setColor(Color color) { material().setColor(color); }

    // Call after changing customVertices/customIndices so a drawing backend uploads them again.
    void customMeshChanged() { ++customMeshVersion_; }
    uint64_t customMeshVersion() const { return customMeshVersion_; }
    // Whether the custom lists form whole triangles with every index in range.
    bool customMeshValid() const;

    static void reflect(TypeBuilder<MeshRenderer>& type);

private:
    MaterialPtr ownMaterial_;
    uint64_t customMeshVersion_ = 0;
};

}  // namespace engine
