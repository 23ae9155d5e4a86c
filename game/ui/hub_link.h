// How the menus reach the hub (GameManager): by the names of its designer fields and
// operations, as the scene's bindings do. A field or operation the hub does not have reads as
// absent and the step that needs it is skipped, which is the rule for every optional part.
// Tools and tests may put another component in the hub's place.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/source/audio_clip_asset.h"
#include "engine/core/component.h"
#include "engine/core/value.h"

namespace game {

class HubLink {
public:
    // GameManager::Instance, or the component put in its place; nullptr when neither exists.
    static engine::Component* hub();
    // nullptr goes back to GameManager::Instance.
    static void use(engine::Component* standIn);

    // The object a reference field of the hub names, when it is a T; nullptr otherwise.
    template <class T>
    static T* reference(std::string_view field) {
        return dynamic_cast<T*>(referencedObject(field));
    }
    // The clip an audio-clip field of the hub holds, or nullptr.
    static std::shared_ptr<engine::AudioClipAsset> clip(std::string_view field);

    // Calls a hub operation now; false when there is no hub or no such operation.
    static bool call(std::string_view operation, const std::vector<engine::Value>& arguments = {});
    // Calls a hub operation after `delay` seconds of game time; skipped without a hub.
    static void schedule(std::string_view operation, float delay);

private:
    static engine::Object* referencedObject(std::string_view field);
};

}  // namespace game
