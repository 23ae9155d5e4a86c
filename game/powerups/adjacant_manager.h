// One floor (or block) of a fracturable building: its trigger volume collects the pieces that sit
// in it. When enough of its pieces have broken, every floor above it breaks one second later,
// the topmost first.
#pragma once

#include <vector>

#include "engine/core/reflection.h"

namespace game {

class FractureControoler;

class AdjacantManager : public engine::Component {
public:
    engine::Handle<AdjacantManager> upperAdjasant;
    float percentToDestroyUpper = 70;
    std::vector<engine::Handle<FractureControoler>> fractureObjectList;  // in joining order
    // In breaking order; a frozen piece broken again is listed again.
    std::vector<engine::Handle<FractureControoler>> totalFracturedList;
    bool checkUpper = false;

    void CheckUpper();
    void FractureAllObject();
    void WaitToFracture();

    // Broken share of the floor's pieces in whole percent; 0 with no pieces.
    int fracturedPercent() const;
    bool upperScheduled() const { return upperFractureStarted_; }

    static void reflect(engine::TypeBuilder<AdjacantManager>& type);

private:
    bool upperFractureStarted_ = false;
};

}  // namespace game
