// Encode and decode of the save record a first start makes: 8 forms, 50 zeros in each star list,
// an empty BestTime. compare_with_mono.sh sets these figures beside the platform serializer's.

#include <benchmark/benchmark.h>

#include "game/data/nrbf/reader.h"
#include "game/data/record/player_data_codec.h"
#include "tests/support/fresh_record.h"

namespace {

using test::freshRecord;

void EncodeFreshRecord(benchmark::State& state) {
    const auto record = freshRecord();
    const game::PlayerDataWriter writer;
    for (auto _ : state) {
        auto bytes = writer.write(record);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(writer.write(record).size());
}
BENCHMARK(EncodeFreshRecord);

void DecodeFreshRecord(benchmark::State& state) {
    const auto bytes = game::writePlayerData(freshRecord());
    for (auto _ : state) {
        auto record = game::readPlayerData(bytes);
        if (!record) state.SkipWithError("the fresh record did not read back");
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(DecodeFreshRecord);

// The general object-graph reader alone, the first half of DecodeFreshRecord.
void ReadGraphOfFreshRecord(benchmark::State& state) {
    const auto bytes = game::writePlayerData(freshRecord());
    for (auto _ : state) {
        auto graph = game::nrbf::readGraph(bytes);
        benchmark::DoNotOptimize(graph);
    }
}
BENCHMARK(ReadGraphOfFreshRecord);

}  // namespace

BENCHMARK_MAIN();
