#pragma once
// The outcome of reading or writing save data: a value, or an error that says where and why.

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace game::nrbf {

struct Error {
    static constexpr std::size_t noOffset = static_cast<std::size_t>(-1);
    std::size_t offset = noOffset;  // byte offset in the stream, when the error has one
    std::string message;            // what was expected and what was found

    // "at byte 12: expected ..." or just the message when there is no offset.
    std::string describe() const {
        if (offset == noOffset) return message;
        return "at byte " + std::to_string(offset) + ": " + message;
    }
};

template <typename T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

}  // namespace game::nrbf
