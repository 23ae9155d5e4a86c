#pragma once
// Little-endian reads from a byte span that never run past its end.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace game::nrbf {

static_assert(std::endian::native == std::endian::little, "the object stream is little-endian");

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

    // Each read returns false, consuming nothing, when too few bytes are left.
    template <typename T>
    bool read(T& out) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (remaining() < sizeof(T)) return false;
        std::memcpy(&out, bytes_.data() + position_, sizeof(T));  // the format and our targets are little-endian
        position_ += sizeof(T);
        return true;
    }

    // A view of the next count bytes; valid as long as the bytes are.
    bool readView(std::size_t count, std::string_view& out) {
        if (remaining() < count) return false;
        out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + position_), count);
        position_ += count;
        return true;
    }

    const std::uint8_t* current() const { return bytes_.data() + position_; }
    void skip(std::size_t count) { position_ += count; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace game::nrbf
