// Per-frame cost of the runtime with 10,000 objects of three components each: one with an
// every-frame call, one with a physics-step call, one with no frame call at all (which must cost
// nothing per frame).
#include <benchmark/benchmark.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace {
using namespace engine;

struct Mover : Component {
    float speed = 1;
    void update() override {
        transform().setLocalPosition(transform().localPosition() + Vector3{0, 0, speed * 0.001f});
    }
};
struct Ticker : Component {
    int ticks = 0;
    void fixedUpdate() override { ++ticks; }
};
struct Inert : Component {
    int value = 0;
};

void FrameOf10000Objects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = world.createObject("Object");
        o.addComponent<Mover>();
        o.addComponent<Ticker>();
        o.addComponent<Inert>();
    }
    world.runFrames(2);
    for (auto _ : state) world.runFrame();
    state.counters["objects"] = 10000;
    state.counters["components"] = 30000;
}
BENCHMARK(FrameOf10000Objects)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void FrameOf10000InertObjects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = world.createObject("Object");
        o.addComponent<Inert>();
        o.addComponent<Inert>();
        o.addComponent<Inert>();
    }
    world.runFrames(2);
    for (auto _ : state) world.runFrame();
}
BENCHMARK(FrameOf10000InertObjects)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
