/*
 * Exposes the two prefab references and the flag as named fields through the engine's reflection.
 */
#include "game/device/plugin_references_script.h"

namespace game {

void PluginReferencesScript::reflect(engine::TypeBuilder<PluginReferencesScript>& type) {
    type.field("firstTemplate", &PluginReferencesScript::firstTemplate)
        .field("secondTemplate", &PluginReferencesScript::secondTemplate)
        .field("threshholdTime", &PluginReferencesScript::threshholdTime);
}
}  // namespace game
