// Running totals of what the track's hazards did, for reports such as the bot's race line. The
// totals only grow (a scene reload keeps them); a reader takes the difference of two readings.
#pragma once

namespace game {

struct HazardTally {
    int obstaclesBroken = 0;      // breakable obstacles blown apart, by any racer
    int fireHurdlesPassed = 0;    // fire hurdles the player drove into
    int playerBulletHits = 0;     // bullets that met the player's racer
    int shootersKnockedOver = 0;  // roadside shooters run into, by any racer

    static HazardTally& totals() {
        static HazardTally tally;
        return tally;
    }
    HazardTally since(const HazardTally& earlier) const {
        return {obstaclesBroken - earlier.obstaclesBroken, fireHurdlesPassed - earlier.fireHurdlesPassed,
                playerBulletHits - earlier.playerBulletHits, shootersKnockedOver - earlier.shootersKnockedOver};
    }
};

}  // namespace game
