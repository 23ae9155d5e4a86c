// The result's star band from the race's hit count: fewer hits, more stars, and the hit limit
// of the band reached for the result label.
#pragma once

namespace game {

struct StarBand {
    int stars;     // 0 to 3
    int hitLimit;  // shown on the result screen
};

// Below 10 hits: 3 stars ("10"); 10-14: 2 ("15"); 15-24: 1 ("25"); 25 or more: 0 ("40").
StarBand starBandFor(int totalHits);

}  // namespace game
