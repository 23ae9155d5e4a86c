// libFuzzer target: any bytes through the object-stream reader and the save record reader. A
// record that reads must write and read back to the same bytes.

#include <cstdlib>

#include "game/data/nrbf/reader.h"
#include "game/data/record/player_data_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)game::nrbf::readGraph(bytes);
  const auto record = game::readPlayerData(bytes);
  if (!record) return 0;
  const auto written = game::writePlayerData(record.value());
  const auto again = game::readPlayerData(written);
  if (!again || game::writePlayerData(again.value()) != written) std::abort();
  return 0;
}
