// A scene-loading hook a designer can place and bind; in this game it does nothing, neither
// when it becomes active or inactive nor when asked to load.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class SceneLoadingScript : public engine::Component {
public:
    void LoadScene() {}

    static void reflect(engine::TypeBuilder<SceneLoadingScript>& type);
};

}  // namespace game
