// The booster inventory of the day: the stocks the player carries into the field and their
// counters. Dragging a feed booster and using a time booster build on these stocks.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

class Inventory_container : public engine::Component {
public:
    int feed_buster_count = 0;
    int time_buster_count = 0;
    engine::Ref<engine::ui::Text> feed_buster_count_text;
    engine::Ref<engine::ui::Text> time_buster_count_text;

    /// The feed object being placed, if any.
    engine::Ref<engine::SceneObject> currentFeedPrefab;

    /// Takes the stocks for the coming day and shows them.
    void Display_Busters_Count(int feed, int time);

    // The placement of a feed object in the field (driven by field input).
    void MovePrefab(engine::Vec3 position);
    void MovePrefab_test(engine::Vec3 position);
    void DestroyPrefab();
    void AddingFeedBusterToList();
    void SetFeedVisible(bool visible);
};
