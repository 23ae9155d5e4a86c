// The demonstration scene's behaviour: a spinner driven by a routine, a beacon that fires a
// scheduled call and then presses the greet button through the event system (as a player's tap
// would), and a greeter whose operation the button calls. Each reports to the log so a headless
// run shows what happened.
#include <string>

#include "app/brannock/demo_components.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace app {

using namespace engine;

class DemoSpinner : public Component {
public:
    float degreesPerStep = 15;
    int steps = 4;
    float secondsBetweenSteps = 0.25f;

    void start() override { startRoutine(spin()); }

    static void reflect(TypeBuilder<DemoSpinner>& type) {
        type.field("degreesPerStep", &DemoSpinner::degreesPerStep)
            .field("steps", &DemoSpinner::steps)
            .field("secondsBetweenSteps", &DemoSpinner::secondsBetweenSteps);
    }

private:
    Routine spin() {
        for (int i = 1; i <= steps; ++i) {
            co_await WaitForSeconds{secondsBetweenSteps};
            transform().rotate({0, degreesPerStep, 0});
            Log::write(gameObject().name() + " turned to " +
                       std::to_string(static_cast<int>(transform().eulerAngles().y + 0.5f)) + " degrees");
        }
    }
};
class DemoBeacon : public Component {
public:
    float delay = 1;
    Handle<GameObject> button;  // pressed at its centre when the beacon flashes

    void start() override { invoke("Flash", delay); }
    void Flash() {
        Log::write(gameObject().name() + " flashed at " + std::to_string(world().time().gameTime()).substr(0, 4) +
                   " s");
        if (GameObject* target = button.get()) {
            const Vector2 screen{540, 960};
            ScreenRect rect = layoutOf(*target, screen).rect;
            UiSystem::of(world()).pointerDown((rect.min + rect.max) * 0.5f, screen);
        }
    }

    static void reflect(TypeBuilder<DemoBeacon>& type) {
        type.field("delay", &DemoBeacon::delay)
            .field("button", &DemoBeacon::button)
            .operation("Flash", &DemoBeacon::Flash);
    }
};
class DemoGreeter : public Component {
public:
    std::string greeting = "Hello";
    int greeted = 0;

    float quitAfterGreeting = 1;

    void Greet(std::string who) {
        ++greeted;
        Log::write(greeting + ", " + who + " (" + std::to_string(greeted) + ")");
        if (quitAfterGreeting >= 0) invoke("Quit", quitAfterGreeting);
    }
    void Quit() {
        Log::write("Demonstration over");
        world().quit();
    }

    static void reflect(TypeBuilder<DemoGreeter>& type) {
        type.field("greeting", &DemoGreeter::greeting)
            .field("quitAfterGreeting", &DemoGreeter::quitAfterGreeting)
            .operation("Greet", &DemoGreeter::Greet)
            .operation("Quit", &DemoGreeter::Quit);
    }
};

void registerDemoComponents(TypeRegistry& types) {
    types.add<DemoBeacon>("DemoBeacon");
    types.add<DemoGreeter>("DemoGreeter");
    types.add<DemoSpinner>("DemoSpinner");
}

}  // namespace app
