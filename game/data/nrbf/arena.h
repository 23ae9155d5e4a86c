#pragma once
// Storage for the many small arrays one read graph holds (member values, array elements, member
// names and types): carved out of a few large blocks instead of one heap allocation each. What it
// hands out stays in place until the arena is destroyed, also when the arena is moved.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace game::nrbf {

class Arena {
public:
    explicit Arena(std::size_t firstBlockBytes = 1024) : nextBlockBytes_(std::max<std::size_t>(firstBlockBytes, 256)) {}
    Arena(Arena&& other) noexcept
        : blocks_(std::move(other.blocks_)), next_(std::exchange(other.next_, nullptr)),
          left_(std::exchange(other.left_, 0)), nextBlockBytes_(other.nextBlockBytes_) {}
    Arena& operator=(Arena&& other) noexcept {
        blocks_ = std::move(other.blocks_);
        next_ = std::exchange(other.next_, nullptr);
        left_ = std::exchange(other.left_, 0);
        nextBlockBytes_ = other.nextBlockBytes_;
        return *this;
    }

    // count value-initialised objects. Only types without destructors: the arena never runs any.
    template <typename T>
    std::span<T> make(std::size_t count) {
        static_assert(std::is_trivially_destructible_v<T>);
        if (count == 0) return {};
        T* first = static_cast<T*>(carve(count * sizeof(T), alignof(T)));
        for (std::size_t i = 0; i < count; ++i) new (first + i) T();
        return {first, count};
    }

    // count objects of a type any bytes can stand for, left unset: the caller writes (or
    // std::construct_at's) every one before anything reads it.
    template <typename T>
    std::span<T> makeForOverwrite(std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        if (count == 0) return {};
        return {static_cast<T*>(carve(count * sizeof(T), alignof(T))), count};
    }

    template <typename T>
    std::span<T> copy(std::span<const T> from) {
        std::span<T> to = makeForOverwrite<T>(from.size());
        std::copy(from.begin(), from.end(), to.begin());
        return to;
    }

private:
    void* carve(std::size_t bytes, std::size_t alignment) {
        std::size_t padding = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
        if (next_ == nullptr || padding + bytes > left_) {
            // Blocks double so that a large graph needs only a few; one request never spans two.
            const std::size_t size = std::max(nextBlockBytes_, bytes + alignof(std::max_align_t));
            nextBlockBytes_ *= 2;
            // Uninitialised, as make_unique_for_overwrite gives (missing from the browser build's library).
            blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));
            next_ = blocks_.back().get();
            left_ = size;
            padding = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
        }
        void* at = next_ + padding;
        next_ += padding + bytes;
        left_ -= padding + bytes;
        return at;
    }

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t nextBlockBytes_;
};

}  // namespace game::nrbf
