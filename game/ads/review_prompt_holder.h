// The review-prompt holder the template ad controller keeps: the component of that type on
// `object`, one being added when there is none.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

engine::Handle<engine::Component> attachReviewPromptHolder(engine::GameObject& object);

}  // namespace game
