/*
 * Binds LoadScene, whose body is empty, as a named operation.
 */
#include "game/device/scene_loading_script.h"

namespace game {

void SceneLoadingScript::reflect(engine::TypeBuilder<SceneLoadingScript>& type) {
    type.operation("LoadScene", &SceneLoadingScript::LoadScene);
}
}  // namespace game
