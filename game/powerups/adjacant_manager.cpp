/*
 * Spreads damage up a building floor by floor. A breaking piece adds itself to totalFracturedList
 * and then calls CheckUpper, which compares the broken share with the threshold and can schedule
 * WaitToFracture a single time. That delayed call runs FractureAllObject, which follows the
 * upperAdjasant links upward and breaks this floor's own pieces last.
 */
#include "game/powerups/adjacant_manager.h"

#include "game/powerups/fracture_controoler.h"

namespace game {

void AdjacantManager::reflect(engine::TypeBuilder<AdjacantManager>& type) {
    type.field("upperAdjasant", &AdjacantManager::upperAdjasant)
        .field("percentToDestroyUpper", &AdjacantManager::percentToDestroyUpper)
        .field("fractureObjectList", &AdjacantManager::fractureObjectList)
        .field("totalFracturedList", &AdjacantManager::totalFracturedList)
        .field("checkUpper", &AdjacantManager::checkUpper)
        .operation("CheckUpper", &AdjacantManager::CheckUpper)
        .operation("FractureAllObject", &AdjacantManager::FractureAllObject)
        .operation("WaitToFracture", &AdjacantManager::WaitToFracture);
    type.delayedCalls({"WaitToFracture"});
}

int AdjacantManager::fracturedPercent() const {
    if (fractureObjectList.empty()) return 0;
    return static_cast<int>(totalFracturedList.size() * 100 / fractureObjectList.size());
}

void AdjacantManager::CheckUpper() {
    // With nine pieces and a threshold of 70, the sixth break gives 66 percent and does nothing;
    // the seventh gives 77 and starts the countdown.
    if (static_cast<float>(fracturedPercent()) < percentToDestroyUpper || !upperAdjasant || upperFractureStarted_)
        return;
    upperFractureStarted_ = true;
    invoke("WaitToFracture", 1);
}

void AdjacantManager::WaitToFracture() { FractureAllObject(); }

void AdjacantManager::FractureAllObject() {
    // The recursion ends at the floor whose upperAdjasant is empty.
    if (AdjacantManager* upper = upperAdjasant.get()) upper->FractureAllObject();
    // Breaking a piece may run this floor's threshold check, which never changes the list.
    const auto pieces = fractureObjectList;
    for (const auto& piece : pieces)
        if (FractureControoler* p = piece.get()) p->OnFractureObject();
}

}  // namespace game
