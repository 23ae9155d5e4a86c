/*
 * Converts pictures between RGBA pixels in memory and encoded bytes, with stb doing the codec
 * work; stb's encoder delivers its output through appendBytes.
 */
#include "engine/platform/png_image.h"

// The codecs come from Debian's libstb (linked), so no implementation is compiled here.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {
namespace {
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> encodePng(const Picture& picture) {
    std::vector<uint8_t> out;
    // stb reads the pixels by the given sizes alone, so the buffer must match: a 2 by 3 picture
    // needs exactly 24 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
        return out;
    stbi_write_png_to_func(appendBytes, &out, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    return out;
}

std::optional<Picture> decodePng(const std::vector<uint8_t>& bytes) {
    // stb takes the length as an int.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    Picture picture{width, height, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 4)};
    stbi_image_free(pixels);
    return picture;
}

}  // namespace engine
