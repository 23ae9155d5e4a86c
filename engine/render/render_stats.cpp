/*
 * Holds one process-wide statistics record, created zeroed on first use.
 */
#include "engine/render/render_stats.h"

namespace engine {

RenderStats& RenderStats::lastFrame() {
    static RenderStats stats;
    return stats;
}

}  // namespace engine
