// libFuzzer target: any bytes through the object-stream reader and the save record reader. A
// record that reads must write and read back to the same bytes. The single-pass record reader
// may decline any input, but what it accepts the general reader must accept with the same record.

#include <cstdlib>

#include "game/data/nrbf/reader.h"
#include "game/data/record/player_data_codec.h"
#include "game/data/record/player_data_fast_reader.h"
#include "tests/interop/record_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)game::nrbf::readGraph(bytes);
    if (const auto fast = game::readPlayerDataFast(bytes)) {
        const auto general = game::readPlayerDataGeneral(bytes);
        if (!general || interop::dump(*fast) != interop::dump(general.value())) std::abort();
    }
    const auto record = game::readPlayerData(bytes);
    if (!record) return 0;
    const auto written = game::writePlayerData(record.value());
    const auto again = game::readPlayerData(written);
    if (!again || game::writePlayerData(again.value()) != written) std::abort();
    return 0;
}
