// Shows the player's stock of one power-up on its race-screen button ("x 12"). The label
// follows the save record: it is rewritten whenever the count changes.
#pragma once

#include <optional>

#include "engine/core/reflection.h"
#include "engine/ui/label.h"
#include "game/ui/power_up_shop.h"

template <>
struct engine::EnumNames<game::PowerUp> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"lightBomb", "tornado", "gorilla"};
        return n;
    }
};

namespace game {

class PowerUpStockLabel : public engine::Component {
public:
    PowerUp powerUp = PowerUp::Tornado;
    engine::Handle<engine::Label> label;

    void update() override;

    static void reflect(engine::TypeBuilder<PowerUpStockLabel>& type);

private:
    std::optional<int> shown_;
};

}  // namespace game
