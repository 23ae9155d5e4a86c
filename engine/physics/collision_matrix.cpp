/*
 * Stores which pairs of layers collide, one bit mask per layer, together with the layer names, and
 * builds both from designer JSON. parse() reads the names first and then the pairs to ignore,
 * because a pair may refer to a layer by name. Bad data raises a DataError that carries the source
 * and the path inside it, and no partly filled matrix is returned.
 */
#include "engine/physics/collision_matrix.h"

#include "engine/core/asset_directory.h"
#include "engine/core/designer_json.h"

namespace engine {

namespace {
bool validLayer(int layer) { return layer >= 0 && layer < CollisionMatrix::kLayerCount; }
}  // namespace

bool CollisionMatrix::collides(int a, int b) const {
    // A layer outside the range collides with everything, so a bad number never hides a contact.
    if (!validLayer(a) || !validLayer(b)) return true;
    return (collideMask_[a] >> b) & 1u;
}

// Writes both directions, which keeps collides(a, b) equal to collides(b, a). Switching off 3 and
// 5 clears bit 5 in mask 3 and bit 3 in mask 5. Layers out of range are ignored.
void CollisionMatrix::setCollides(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) return;
    if (collide) {
        collideMask_[a] |= 1u << b;
        collideMask_[b] |= 1u << a;
    } else {
        collideMask_[a] &= ~(1u << b);
        collideMask_[b] &= ~(1u << a);
    }
}

const std::string& CollisionMatrix::layerName(int layer) const {
    // Static, so the reference returned for an invalid layer stays valid after the call.
    static const std::string none;
    return validLayer(layer) ? names_[layer] : none;
}

int CollisionMatrix::layerNamed(std::string_view name) const {
    // Unnamed layers hold an empty string and are skipped, so looking up an empty name gives -1
    // rather than the first unnamed layer.
    for (int i = 0; i < kLayerCount; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    return -1;
}

void CollisionMatrix::setLayerName(int layer, std::string name) {
    if (validLayer(layer)) names_[layer] = std::move(name);
}

CollisionMatrix CollisionMatrix::parse(std::string_view text, const std::string& source) {
    const Json root = parseDesignerJson(std::string(text), source);
    // "<file>:<path inside it>", as the scene loader writes it.
    auto at = [&](const std::string& path) { return path.empty() ? source : source + ":" + path; };
    if (!root.is_object())
        throw DataError(at(""), "expected an object with \"layers\" and \"ignore\", found " + describeJsonType(root));
    // Unknown keys are errors, so a misspelt "ignore" is reported instead of silently leaving its
    // pairs colliding.
    for (auto& [key, value] : root.items())
        if (key != "layers" && key != "ignore") throw DataError(at("/" + key), "unknown key \"" + key + "\"");
    if (!root.contains("layers")) throw DataError(at(""), "missing \"layers\"");

    CollisionMatrix matrix;
    const Json& layers = root["layers"];
    if (!layers.is_array()) throw DataError(at("/layers"), "expected a list, found " + describeJsonType(layers));
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string where = "/layers/" + std::to_string(i);
        const Json& entry = layers[i];
        if (!entry.is_object() || !entry.contains("number") || !entry.contains("name"))
            throw DataError(at(where), "expected {\"number\": 0-31, \"name\": \"...\"}");
        const Json& given = entry["number"];
        // The range is checked on the wide value before narrowing to int: 4294967297 is refused
        // here instead of possibly turning into 1.
        if (!given.is_number_integer() || given.get<long long>() < 0 || given.get<long long>() >= kLayerCount)
            throw DataError(at(where + "/number"), "layer number must be an integer from 0 to 31");
        if (!entry["name"].is_string() || entry["name"].get<std::string>().empty())
            throw DataError(at(where + "/name"), "layer name must be a non-empty string");
        const int number = given.get<int>();
        std::string name = entry["name"].get<std::string>();
        // Names must be unique because layerNamed() returns the lowest matching layer, which would
        // leave a second one unreachable by name.
        if (matrix.layerNamed(name) >= 0)
            throw DataError(at(where + "/name"), "layer name \"" + name + "\" used twice");
        // An empty slot means the number is still free; this test holds because empty names were
        // refused above.
        if (!matrix.names_[number].empty())
            throw DataError(at(where + "/number"), "layer " + std::to_string(number) + " named twice");
        matrix.names_[number] = std::move(name);
    }
    // The list is optional; without it no pair is switched off.
    if (root.contains("ignore")) {
        const Json& pairs = root["ignore"];
        if (!pairs.is_array()) throw DataError(at("/ignore"), "expected a list of layer pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string where = "/ignore/" + std::to_string(i);
            const Json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2) throw DataError(at(where), "expected a pair [layer, layer]");
            int sides[2];
            for (int s = 0; s < 2; ++s) {
                const Json& side = pair[s];
                const std::string sideWhere = at(where + "/" + std::to_string(s));
                if (side.is_number_integer()) {
                    // Read wide first, so a huge number is out of range rather than wrapped.
                    const auto wide = side.get<long long>();
                    if (wide < 0 || wide >= kLayerCount)
                        throw DataError(sideWhere, "layer number must be from 0 to 31");
                    sides[s] = static_cast<int>(wide);
                } else if (side.is_string()) {
                    // Finds only names given under "layers", whereas the numeric form also accepts
                    // a layer that has no name.
                    sides[s] = matrix.layerNamed(side.get<std::string>());
                    if (sides[s] < 0)
                        throw DataError(sideWhere, "unknown layer name \"" + side.get<std::string>() + "\"");
                } else {
                    throw DataError(sideWhere, "expected a layer number or name");
                }
            }
            // Order within a pair does not matter and repeating one changes nothing. A pair such
            // as [4, 4] stops layer 4 from colliding with itself.
            matrix.setCollides(sides[0], sides[1], false);
        }
    }
    return matrix;
}

// The path doubles as the source name, so parse errors point to the file.
CollisionMatrix CollisionMatrix::loadFile(const std::string& path) { return parse(readAssetText(path), path); }

CollisionMatrix CollisionMatrix::loadDefault() { return loadFile(kDefaultFile); }

}  // namespace engine
