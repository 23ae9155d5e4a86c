/*
 * Answers two questions about a recorded run: where it was at a given time, and when it first got
 * as far as a given place. The constructor prepares the second by projecting each sample on the
 * line from start to end. Both lookups are binary searches, so the samples must come in time
 * order.
 */
#include "game/replay/ghost_path.h"

#include <algorithm>
#include <cmath>

namespace game {

GhostPath::GhostPath(std::vector<GhostSample> samples) : samples_(std::move(samples)) {
    if (samples_.size() >= 2) {
        const GhostSample &first = samples_.front(), &last = samples_.back();
        const float d[3] = {last.x - first.x, last.y - first.y, last.z - first.z};
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A run that ends where it began has no direction, so the default, +z, stays and nothing
        // is divided by zero.
        if (length > 0)
            for (int i = 0; i < 3; ++i) direction_[i] = d[i] / length;
    }
    float most = 0;
    for (const GhostSample& s : samples_) {
        // The running maximum keeps the list sorted even when the run moved backwards: 0, 5, 3, 8
        // becomes 0, 5, 5, 8.
        most = reached_.empty() ? progress(s.x, s.y, s.z) : std::max(most, progress(s.x, s.y, s.z));
        reached_.push_back(most);
    }
}

GhostPlace GhostPath::at(float seconds) const {
    if (samples_.empty()) return {};
    auto later = std::upper_bound(samples_.begin(), samples_.end(), seconds,
                                  [](float t, const GhostSample& s) { return t < s.seconds; });
    if (later == samples_.begin()) return {later->x, later->y, later->z, later->form};
    const GhostSample& a = *(later - 1);
    if (later == samples_.end()) return {a.x, a.y, a.z, a.form};
    const GhostSample& b = *later;
    const float span = b.seconds - a.seconds;
    // Two samples with the same time would give a zero span.
    const float f = span > 0 ? (seconds - a.seconds) / span : 0;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.form};
}

float GhostPath::progress(float x, float y, float z) const {
    const GhostSample& first = samples_.front();
    return (x - first.x) * direction_[0] + (y - first.y) * direction_[1] + (z - first.z) * direction_[2];
}

std::optional<float> GhostPath::lead(float seconds, float x, float y, float z) const {
    if (samples_.empty()) return std::nullopt;
    const float reached = progress(x, y, z);
    // At or behind the start there is no earlier sample to interpolate from; returning here keeps
    // i - 1 below in range.
    if (reached <= reached_.front()) return samples_.front().seconds - seconds;
    // The first moment the ghost got as far: the time the racer's place was worth to the ghost.
    auto at = std::lower_bound(reached_.begin(), reached_.end(), reached);
    if (at == reached_.end()) return std::nullopt;
    const size_t i = static_cast<size_t>(at - reached_.begin());
    const float before = reached_[i - 1], here = reached_[i];
    const float f = here > before ? (reached - before) / (here - before) : 1;
    // With 100 reached at 10 s and 120 at 10.5 s, a racer at 110 gets 10.25 s; if 11 s have
    // passed, the lead is -0.75.
    const float when = samples_[i - 1].seconds + (samples_[i].seconds - samples_[i - 1].seconds) * f;
    return when - seconds;
}

}  // namespace game
