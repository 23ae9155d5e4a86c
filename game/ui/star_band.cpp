/*
 * Picks the first limit above the hit count: 10 gives {2, 15}.
 */
#include "game/ui/star_band.h"

namespace game {

StarBand starBandFor(int totalHits) {
    if (totalHits < 10) return {3, 10};
    if (totalHits < 15) return {2, 15};
    if (totalHits < 25) return {1, 25};
    return {0, 40};
}

}  // namespace game
