// A stand-alone "no video" dialog that removes itself, with the hierarchy it belongs to, when
// its OK button is pressed.
#pragma once

#include <string>

#include "engine/core/reflection.h"
#include "engine/ui/label.h"

namespace game {

class NoVideoAlertDialogManager : public engine::Component {
public:
    static inline std::string descriptionText;  // the designer's; not filled by code

    engine::Handle<engine::Label> description;

    void okButtonClicked();

    static void reflect(engine::TypeBuilder<NoVideoAlertDialogManager>& type);
};

}  // namespace game
