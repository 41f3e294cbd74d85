#include "ui/inventory_container.h"

#include <string>

void Inventory_container::Display_Busters_Count(int feed, int time) {
    feed_buster_count = feed;
    time_buster_count = time;
    if (feed_buster_count_text) feed_buster_count_text->text = std::to_string(feed);
    if (time_buster_count_text) time_buster_count_text->text = std::to_string(time);
}

void Inventory_container::MovePrefab(engine::Vec3 position) {
    if (currentFeedPrefab) currentFeedPrefab->transform().set_position(position);
}

void Inventory_container::MovePrefab_test(engine::Vec3 position) { MovePrefab(position); }

void Inventory_container::DestroyPrefab() {
    if (currentFeedPrefab) scene().destroy(*currentFeedPrefab);
    currentFeedPrefab = nullptr;
}

void Inventory_container::AddingFeedBusterToList() {
    if (feed_buster_count > 0) Display_Busters_Count(feed_buster_count - 1, time_buster_count);
    currentFeedPrefab = nullptr;
}

void Inventory_container::SetFeedVisible(bool visible) {
    if (currentFeedPrefab) currentFeedPrefab->set_active(visible);
}
