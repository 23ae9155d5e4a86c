#include "engine/physics/collision_matrix.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
bool validLayer(int layer) { return layer >= 0 && layer < CollisionMatrix::kLayerCount; }
}  // namespace

bool CollisionMatrix::collides(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return true;
    return (collideMask_[a] >> b) & 1u;
}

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
    static const std::string none;
    return validLayer(layer) ? names_[layer] : none;
}

int CollisionMatrix::layerNamed(std::string_view name) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    return -1;
}

void CollisionMatrix::setLayerName(int layer, std::string name) {
    if (validLayer(layer)) names_[layer] = std::move(name);
}

CollisionMatrix CollisionMatrix::parse(std::string_view text, const std::string& source) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw DataError(source, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) throw DataError(source, "expected an object with \"layers\" and \"ignore\"");
    for (auto& [key, value] : root.items())
        if (key != "layers" && key != "ignore") throw DataError(source + "/" + key, "unknown key");

    CollisionMatrix matrix;
    if (root.contains("layers")) {
        const Json& layers = root["layers"];
        if (!layers.is_array()) throw DataError(source + "/layers", "expected a list");
        for (size_t i = 0; i < layers.size(); ++i) {
            const std::string where = source + "/layers/" + std::to_string(i);
            const Json& entry = layers[i];
            if (!entry.is_object() || !entry.contains("number") || !entry.contains("name"))
                throw DataError(where, "expected {\"number\": 0-31, \"name\": \"...\"}");
            if (!entry["number"].is_number_integer() || !validLayer(entry["number"].get<int>()))
                throw DataError(where + "/number", "layer number must be an integer from 0 to 31");
            if (!entry["name"].is_string() || entry["name"].get<std::string>().empty())
                throw DataError(where + "/name", "layer name must be a non-empty string");
            int number = entry["number"].get<int>();
            std::string name = entry["name"].get<std::string>();
            if (matrix.layerNamed(name) >= 0) throw DataError(where + "/name", "layer name \"" + name + "\" used twice");
            if (!matrix.names_[number].empty())
                throw DataError(where + "/number", "layer " + std::to_string(number) + " named twice");
            matrix.names_[number] = std::move(name);
        }
    }
    if (root.contains("ignore")) {
        const Json& pairs = root["ignore"];
        if (!pairs.is_array()) throw DataError(source + "/ignore", "expected a list of layer pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string where = source + "/ignore/" + std::to_string(i);
            const Json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2) throw DataError(where, "expected a pair [layer, layer]");
            int sides[2];
            for (int s = 0; s < 2; ++s) {
                const Json& side = pair[s];
                const std::string sideWhere = where + "/" + std::to_string(s);
                if (side.is_number_integer()) {
                    sides[s] = side.get<int>();
                    if (!validLayer(sides[s])) throw DataError(sideWhere, "layer number must be from 0 to 31");
                } else if (side.is_string()) {
                    sides[s] = matrix.layerNamed(side.get<std::string>());
                    if (sides[s] < 0)
                        throw DataError(sideWhere, "unknown layer name \"" + side.get<std::string>() + "\"");
                } else {
                    throw DataError(sideWhere, "expected a layer number or name");
                }
            }
            matrix.setCollides(sides[0], sides[1], false);
        }
    }
    return matrix;
}

CollisionMatrix CollisionMatrix::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "cannot open the collision matrix file");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

CollisionMatrix CollisionMatrix::loadDefault() {
    const char* assets = std::getenv("BRANNOCK_ASSETS");
    std::string root = assets && *assets ? assets : BRANNOCK_ASSETS_DIR;
    return loadFile(root + "/physics/collision_matrix.json");
}

}  // namespace engine
