#include "ui/inventory_container.h"

#include <string>

void Inventory_container::Display_Busters_Count(int feed, int time) {
    feed_buster_count = feed;
    time_buster_count = time;
    if (feed_buster_count_text) feed_buster_count_text->text = std::to_string(feed);
    if (time_buster_count_text) time_buster_count_text->text = std::to_string(time);
}
