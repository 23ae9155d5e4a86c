// A list of handlers without arguments that a class raises as one notification.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

class AdNotification {
public:
    using Id = int;
    Id add(std::function<void()> handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void remove(Id id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    bool hasHandlers() const { return !handlers_.empty(); }
    // A handler may add or remove handlers; the ones present when raised are called.
    void raise() const {
        auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second();
    }
    void clear() { handlers_.clear(); }

private:
    std::vector<std::pair<Id, std::function<void()>>> handlers_;
    Id lastId_ = 0;
};

}  // namespace game
