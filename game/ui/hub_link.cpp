#include "game/ui/hub_link.h"

#include <exception>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "game/race/game_manager.h"

namespace game {
namespace {
engine::Handle<engine::Component>& standInHub() {
    static engine::Handle<engine::Component> standIn;
    return standIn;
}

// Writes one field of the hub the way a scene file would, so its value is read through the
// field's own codec whatever its C++ type. nullopt without a hub or such a field.
std::optional<engine::Json> writeHubField(std::string_view field, engine::WriteContext& context) {
    engine::Component* owner = HubLink::hub();
    if (!owner) return std::nullopt;
    const engine::FieldInfo* info = owner->typeInfo().findField(field);
    if (!info) return std::nullopt;
    try {
        return info->write(owner->typeInfo().self(owner), context);
    } catch (const std::exception& e) {
        engine::Log::write("The hub's field " + std::string(field) + " could not be read: " + e.what());
        return std::nullopt;
    }
}
}  // namespace

engine::Component* HubLink::hub() {
    if (engine::Component* standIn = standInHub().get()) return standIn;
    return GameManager::Instance.get();
}

void HubLink::use(engine::Component* standIn) { standInHub() = standIn; }

engine::Object* HubLink::referencedObject(std::string_view field) {
    const engine::Object* found = nullptr;
    engine::WriteContext context;
    context.reference = [&found](const engine::Object& target) {
        found = &target;
        return engine::Json(nullptr);
    };
    writeHubField(field, context);
    return const_cast<engine::Object*>(found);
}

std::shared_ptr<engine::AudioClipAsset> HubLink::clip(std::string_view field) {
    engine::WriteContext context;
    context.reference = [](const engine::Object&) { return engine::Json(nullptr); };
    std::optional<engine::Json> value = writeHubField(field, context);
    if (!value || !value->is_object() || !value->contains("asset") || !(*value)["asset"].is_string()) return nullptr;
    try {
        // The hub holds the clip, so loading its path again gives that same clip.
        return engine::AudioClipAsset::loadAsset((*value)["asset"].get<std::string>());
    } catch (const std::exception& e) {
        engine::Log::write(std::string("A hub sound could not be loaded: ") + e.what());
        return nullptr;
    }
}

bool HubLink::call(std::string_view operation, const std::vector<engine::Value>& arguments) {
    engine::Component* owner = hub();
    return owner && owner->callOperation(operation, arguments);
}

void HubLink::schedule(std::string_view operation, float delay) {
    if (engine::Component* owner = hub()) owner->invoke(operation, delay);
}

}  // namespace game
