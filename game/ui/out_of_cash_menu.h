// The out-of-cash pop-up: keeps a reference to the save record while it is shown. Its labels
// are the designer's.
#pragma once

#include <memory>

#include "engine/core/reflection.h"
#include "engine/ui/label.h"
#include "game/data/record/player_data.h"

namespace game {

class OutOfCashMenu : public engine::Component {
public:
    static inline bool isCarBuy = false;

    engine::Handle<engine::Label> totalCoins;
    engine::Handle<engine::Label> requiredCoins;
    engine::Handle<engine::GameObject> LevelSelection;

    void onEnable() override;

    const std::shared_ptr<PlayerDataSerializeable>& record() const { return record_; }

    static void reflect(engine::TypeBuilder<OutOfCashMenu>& type);

private:
    std::shared_ptr<PlayerDataSerializeable> record_;
};

}  // namespace game
