/*
 * Adds the UI component classes to the registry passed in, each under a string spelled like its
 * class. The strings are separate literals, so renaming a class leaves its registered name as it
 * was until the string is changed too. A new component type needs its header included and its own
 * add call here.
 */
#include "engine/ui/register_components.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/image_fill_tween.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/label.h"
#include "engine/ui/modal.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/shape_picture.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void registerUiComponents(engine::TypeRegistry& types) {
    types.add<Button>("Button");
    types.add<Canvas>("Canvas");
    types.add<Image>("Image");
    types.add<ImageFillTween>("ImageFillTween");
    types.add<KeyBinding>("KeyBinding");
    types.add<Label>("Label");
    types.add<Modal>("Modal");
    types.add<PointerDownHandler>("PointerDownHandler");
    types.add<RowLayout>("RowLayout");
    types.add<ShapePicture>("ShapePicture");
    types.add<Slider>("Slider");
    types.add<Toggle>("Toggle");
    types.add<UiMesh>("UiMesh");
    types.add<UiRect>("UiRect");
}

}  // namespace engine
