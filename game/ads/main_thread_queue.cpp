#include "game/ads/main_thread_queue.h"

#include "engine/core/log.h"

namespace game {

void MainThreadQueue::reflect(engine::TypeBuilder<MainThreadQueue>&) {}

void MainThreadQueue::awake() {
    Instance = this;
    dispatcher_->setErrorSink([](const std::string& line) { engine::Log::write(line); });
}

void MainThreadQueue::update() { dispatcher_->drain(); }

// Work still queued would run nowhere; drop it with the component.
void MainThreadQueue::onDestroy() { dispatcher_->setErrorSink({}); }

}  // namespace game
