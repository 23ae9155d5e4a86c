#include "game/ads/review_prompt_holder.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace game {

// The holder's type belongs to the device checks; until that library is part of the build
// there is no such type, and the controller keeps no holder.
engine::Handle<engine::Component> attachReviewPromptHolder(engine::GameObject&) { return {}; }

}  // namespace game
