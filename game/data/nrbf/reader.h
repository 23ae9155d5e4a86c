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

// The graph keeps its own copy of the stream.
Result<Graph> readGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});
// The graph's names and texts point into bytes, which must outlive it: for a caller that only
// looks at the graph while it holds the bytes, and so saves the copy.
Result<Graph> readGraphInPlace(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace game::nrbf
