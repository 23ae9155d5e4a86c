// Encode and decode of the save record a first start makes: 8 forms, 50 zeros in each star list,
// an empty BestTime. compare_with_mono.sh sets these figures beside the platform serializer's.

#include <benchmark/benchmark.h>

#include "game/data/nrbf/reader.h"
#include "game/data/record/player_data_codec.h"

namespace {

game::PlayerDataSerializeable freshRecord() {
    game::PlayerDataSerializeable record;
    record.TotalCoin = 100;
    record.totalLightBombCount = 100;
    record.NitrosCount = 0;
    record.CurrentSelectedCharacter = 3;
    record.StarsList = std::vector<std::int32_t>(50, 0);
    record.StarsListMultiplayer = std::vector<std::int32_t>(50, 0);
    record.PlayersList = std::vector<game::SCPlayerDataContainer>{};
    const char* names[] = {"Airplan", "Bike", "Boat", "Car", "Firebrigade", "Policevan", "Snowblower", "Tank"};
    for (int form = 1; form <= 8; ++form) {
        game::SCPlayerDataContainer entry;
        entry.ID = form;
        entry.Name = names[form - 1];
        entry.Speed = 20.0f + form;
        entry.Aispeed = 18.0f + form;
        entry.UnlockPrice = 1000 * form;
        entry.UpgradePrice = 250 * form;
        entry.UpgradeLevel = 1;
        entry.ZoomValue = 5;
        entry.Accelration = 1.5f;
        entry.Range = 10.0f;
        entry.ZoomIndex = form - 1;
        entry.Accuracy = 0.8f;
        entry.isLocked = form > 1;
        record.PlayersList->push_back(entry);
    }
    record.BestTime = std::vector<float>{};
    record.playerAwatarId = 1;
    return record;
}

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
