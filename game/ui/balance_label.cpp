/*
 * Checks the save record on every update but rewrites the label only when TotalCoin differs from
 * the last value written.
 */
#include "game/ui/balance_label.h"

#include <string>

#include "game/ui/save_record.h"

namespace game {

void BalanceLabel::reflect(engine::TypeBuilder<BalanceLabel>& type) { type.field("label", &BalanceLabel::label); }

void BalanceLabel::update() {
    PlayerDataSerializeable* record = currentRecord();
    engine::Label* text = label.get();
    if (!record || !text) return;
    // An empty shown_ equals no number, so even a first balance of 0 is written.
    if (shown_ == record->TotalCoin) return;
    shown_ = record->TotalCoin;
    text->setText(std::to_string(record->TotalCoin));
}

}  // namespace game
