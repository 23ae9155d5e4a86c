#pragma once
// Turns the save record into an object stream and back.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/data/nrbf/result.h"
#include "game/data/record/player_data.h"
#include "game/data/record/save_format_options.h"

namespace game {

inline constexpr const char* playerDataClassName = "PlayerDataSerializeable";
inline constexpr const char* playerEntryClassName = "SCPlayerDataContainer";

class PlayerDataWriter {
public:
    explicit PlayerDataWriter(SaveFormatOptions options = {});

    // Header, the record's library, the record with member types, its lists, their backing arrays,
    // the entries (the first with its member layout, the later ones referring to it), message end.
    std::vector<std::uint8_t> write(const PlayerDataSerializeable& record) const;

private:
    SaveFormatOptions options_;
    std::string int32ListType_;
    std::string singleListType_;
    std::string entryListType_;
    std::string entryArrayType_;
    // Each class record's part after its object id, the same in every stream: encoded once here.
    std::vector<std::uint8_t> recordLayout_;
    std::vector<std::uint8_t> int32ListLayout_;
    std::vector<std::uint8_t> singleListLayout_;
    std::vector<std::uint8_t> entryListLayout_;
    std::vector<std::uint8_t> entryLayout_;
};

// Reads members by name: a member the stream lacks stays zero, false or absent; one the record
// lacks is skipped. The stream's root must be a "PlayerDataSerializeable"; library names are ignored.
nrbf::Result<PlayerDataSerializeable> readPlayerData(std::span<const std::uint8_t> bytes);
// The same, always through the general object graph; readPlayerData takes a single-pass path
// first for streams of the usual shape.
nrbf::Result<PlayerDataSerializeable> readPlayerDataGeneral(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> writePlayerData(const PlayerDataSerializeable& record, const SaveFormatOptions& options = {});

}  // namespace game
