// Tells the player on the race screen that progress is not being saved: shown from the first
// save that did not reach the save file (a full disk, a read-only folder, a save file that could
// not be read or kept aside). The reason goes to the log and the host's closing line.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class SaveProblemNotice : public engine::Component {
public:
    engine::Handle<engine::GameObject> notice;  // the panel, hidden while saves succeed

    void update() override;

    static void reflect(engine::TypeBuilder<SaveProblemNotice>& type);

private:
    int shownFailures_ = 0;
};

}  // namespace game
