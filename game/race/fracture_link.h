// How the race's missiles break a fracturable piece without depending on the destruction
// power-ups at compile time: through the registered operation "OnFractureObject" of the piece's
// "FractureControoler" component, as a scene binding would call it.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

// True when the object carries a FractureControoler and its OnFractureObject was called.
bool fractureObject(engine::GameObject& piece);

}  // namespace game
