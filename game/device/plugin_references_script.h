// Holds references a designer wants kept with the scene; nothing reads them. The last one
// created is Instance.
#pragma once

#include <memory>

#include "engine/core/reflection.h"
#include "engine/scene/prefab.h"

namespace game {

class PluginReferencesScript : public engine::Component {
public:
    static inline engine::Handle<PluginReferencesScript> Instance;
    std::shared_ptr<engine::Prefab> firstTemplate;
    std::shared_ptr<engine::Prefab> secondTemplate;
    bool threshholdTime = false;

    void awake() override { Instance = this; }

    static void reflect(engine::TypeBuilder<PluginReferencesScript>& type);
};

}  // namespace game
