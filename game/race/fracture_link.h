// How the race's missiles break a fracturable piece without depending on the destruction
// power-ups: the piece's component implements `Fracturable` (the power-ups' FractureControoler
// does), and the race calls it by that type.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class Fracturable {
public:
    virtual ~Fracturable() = default;
    virtual void OnFractureObject() = 0;
};

// True when the object carries a Fracturable, which was told to break.
bool fractureObject(engine::GameObject& piece);

}  // namespace game
