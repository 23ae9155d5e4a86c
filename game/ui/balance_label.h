// Shows the player's balance (the save record's TotalCoin) in a label, rewritten whenever it
// changes, such as on the store, which opens over whatever the race screen shows.
#pragma once

#include <optional>

#include "engine/core/reflection.h"
#include "engine/ui/label.h"

namespace game {

class BalanceLabel : public engine::Component {
public:
    engine::Handle<engine::Label> label;

    void update() override;

    static void reflect(engine::TypeBuilder<BalanceLabel>& type);

private:
    std::optional<int> shown_;
};

}  // namespace game
