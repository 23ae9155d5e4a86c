#pragma once
// Reads one object stream into a Graph. Any byte sequence is acceptable input: a malformed stream
// gives an Error with the byte offset and what was expected, never a crash or a huge allocation.

#include <cstddef>
#include <cstdint>
#include <span>

#include "game/data/nrbf/graph.h"
#include "game/data/nrbf/result.h"

namespace game::nrbf {

struct ReadLimits {
  // Objects written inside other objects' member values (rather than referenced) nest; this bounds
  // how deep, so that a hostile stream cannot exhaust the stack.
  int maxNestingDepth = 64;
};

Result<Graph> readGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace game::nrbf
