// The loading bar shown while a level is set up: fills over 2 s and prints its percentage.
#pragma once

#include "engine/core/reflection.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace game {

class Loading : public engine::Component {
public:
    static constexpr float kFillSeconds = 2;

    engine::Handle<engine::Image> fillBar;
    engine::Handle<engine::Label> percent;

    void onEnable() override;
    void update() override;

    static void reflect(engine::TypeBuilder<Loading>& type);
};

// "12%" for a fill of 0.125: the nearest whole percent, halves to the even neighbour.
std::string percentText(float fill);

}  // namespace game
