// Loading a scene file of 10,000 objects (three components each, with fields and references),
// and the peak memory of the process afterwards.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "engine/core/asset_directory.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace {
using namespace engine;

// The member names double as the keys in the generated text, so a field added here needs its entry
// in both reflect and makeSceneText.
struct Tuning : Component {
    float speed = 0;
    int lane = 0;
    std::string label;
    Handle<GameObject> next;
    static void reflect(TypeBuilder<Tuning>& type) {
        type.field("speed", &Tuning::speed)
            .field("lane", &Tuning::lane)
            .field("label", &Tuning::label)
            .field("next", &Tuning::next);
    }
};
// Registers the type before main runs, under the same name that makeSceneText writes as "type".
[[maybe_unused]] static const auto& kTuningType = TypeRegistry::instance().add<Tuning>("Tuning");

// Builds the scene in memory, indented by one space per level, so that whitespace counts towards
// both the parse time and file_KiB.
std::string makeSceneText(int objects) {
    Json list = Json::array();
    for (int i = 0; i < objects; ++i) {
        Json components = Json::array();
        // With 10,000 objects, o4 gets speeds 10.5, 11.5 and 12.5, lane 1 and three references to
        // o5. The modulo makes a ring: o9999 points back to o0, while the others point to an
        // object further on in the list.
        for (int c = 0; c < 3; ++c)
            components.push_back({{"type", "Tuning"},
                                  {"fields",
                                   {{"speed", 10.5 + c},
                                    {"lane", i % 3},
                                    {"label", "section"},
                                    {"next", {{"ref", "o" + std::to_string((i + 1) % objects)}}}}}});
        list.push_back({{"id", "o" + std::to_string(i)},
                        {"name", "Section " + std::to_string(i)},
                        {"position", {0, 0, i * 10.0}},
                        {"components", components}});
    }
    return Json{{"objects", list}}.dump(1);
}

void LoadSceneOf10000Objects(benchmark::State& state) {
    std::string text = makeSceneText(10000);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh world per iteration keeps objects from piling up across loads.
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        auto roots = SceneLoader(*world).loadText(text, "bench.json");
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        world.reset();  // teardown is not part of loading
        state.ResumeTiming();
    }
    rusage usage{};
    // ru_maxrss is in KiB on Linux, so 204800 becomes 200 MiB. It is the process's high-water mark
    // and never falls, so it also covers building the text and earlier repetitions.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_KiB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(LoadSceneOf10000Objects)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

namespace {
// The share of loading that is the JSON parser's.
void ParseSceneTextOf10000Objects(benchmark::State& state) {
    std::string text = makeSceneText(10000);
    // The parsed tree is a temporary, so freeing it is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}
BENCHMARK(ParseSceneTextOf10000Objects)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}  // namespace
