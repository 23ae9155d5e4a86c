// The current implementation of an optional part of the game (the hub the screens call, the
// advertising layer...), held through its component's handle: it reads as nullptr once that
// component is destroyed, a scene reload included, so a caller never reaches a part that is gone.
// Every caller skips its step while there is none.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

template <class Part>
class CurrentPart {
public:
    Part* get() const { return owner_.get() ? part_ : nullptr; }
    // `owner` is the component that implements `part` (usually the same object); nullptr for none.
    void set(engine::Component* owner, Part* part) {
        owner_ = owner;
        part_ = owner ? part : nullptr;
    }

private:
    engine::Handle<engine::Component> owner_;
    Part* part_ = nullptr;
};

}  // namespace game
