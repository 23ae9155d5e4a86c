// The holder of the in-app review prompt, kept by the template ad controller. Asking for the
// rate menu waits a tenth of a second of real time and shows nothing: this game never asks the
// platform for its review dialog.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class InappReviewManager : public engine::Component {
public:
    void showRateMenu();
    engine::Routine requireRate();

    static void reflect(engine::TypeBuilder<InappReviewManager>& type);
};

}  // namespace game
