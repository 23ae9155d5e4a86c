// The main-thread dispatcher of the ads object: other threads (the ad network's, the probe's)
// post work to its queue, and it runs that work in its per-frame update, so every handler that
// changes game state runs on the main thread, on the frame after the event.
#pragma once

#include <memory>

#include "engine/core/reflection.h"
#include "engine/platform/main_thread_dispatcher.h"

namespace game {

class MainThreadQueue : public engine::Component {
public:
    static inline engine::Handle<MainThreadQueue> Instance;

    // The posting end, kept by other threads: posting stays safe after the component has gone
    // (the work then never runs).
    const std::shared_ptr<engine::MainThreadDispatcher>& dispatcher() const { return dispatcher_; }

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void reflect(engine::TypeBuilder<MainThreadQueue>& type);

private:
    std::shared_ptr<engine::MainThreadDispatcher> dispatcher_ = std::make_shared<engine::MainThreadDispatcher>();
};

}  // namespace game
