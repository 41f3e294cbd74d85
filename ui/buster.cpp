/*
 * A press with feed in stock creates the feed; the count drops later, once placed.
 */
#include "ui/buster.h"

#include "ui/inventory_container.h"

namespace farm {

void Buster::on_pointer_down(engine::Vec2) {
    if (!Inventory_container_ || !worldPrefab) return;
    if (Inventory_container_->CheckBustersCount()) Inventory_container_->CreateFeedPrefab(*worldPrefab);
}

}  // namespace farm
