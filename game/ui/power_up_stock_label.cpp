/*
 * Compares the record's stock with the last number printed on every update and rewrites the label
 * only when they differ.
 */
#include "game/ui/power_up_stock_label.h"

#include <string>

#include "game/ui/save_record.h"

namespace game {

void PowerUpStockLabel::reflect(engine::TypeBuilder<PowerUpStockLabel>& type) {
    type.field("powerUp", &PowerUpStockLabel::powerUp).field("label", &PowerUpStockLabel::label);
}

void PowerUpStockLabel::update() {
    PlayerDataSerializeable* record = currentRecord();
    engine::Label* text = label.get();
    if (!record || !text) return;
    const int count = stockOf(*record, powerUp);
    // An empty shown_ equals no count, so the first update with a record and a label writes even a
    // stock of 0.
    if (shown_ == count) return;
    shown_ = count;
    text->setText("x " + std::to_string(count));
}

}  // namespace game
