#pragma once
// The one list of the record's members, in file order, with their names. The codec, the zeroing
// for reading and the save tool's JSON all walk these tables, so a name exists in one place only.

#include <array>
#include <span>
#include <string_view>
#include <variant>

#include "game/data/record/player_data.h"

namespace game {

template <typename Record>
using FieldMember =
    std::variant<std::int32_t Record::*, bool Record::*, float Record::*, std::optional<std::string> Record::*,
                 std::optional<std::vector<std::int32_t>> Record::*, std::optional<std::vector<float>> Record::*,
                 std::optional<std::vector<SCPlayerDataContainer>> Record::*>;

template <typename Record>
struct Field {
    std::string_view name;
    FieldMember<Record> member;
};

std::span<const Field<PlayerDataSerializeable>> playerDataFields();  // 39 members
std::span<const Field<SCPlayerDataContainer>> playerEntryFields();   // 15 members

// A record with every member zero, false or absent: what a stream's missing members leave behind.
PlayerDataSerializeable zeroedPlayerData();

}  // namespace game
