#include "ui/inventory_container.h"

#include <string>

#include "herd/feed_buster.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "platform/log.h"
#include "platform/math.h"
#include "save/farm_core.h"

namespace farm {

bool Inventory_container::placing() const {
    if (!currentFeedPrefab || currentFeedPrefab->destroy_pending()) return false;
    const Feed_buster* feed = currentFeedPrefab->get<Feed_buster>();
    return feed && !feed->isActive;
}

void Inventory_container::listen() {
    if (!core) return;
    heard_.push_back(core->events.subscribe<ModeChanged>([this](const ModeChanged& e) {
        // A feed still held when the day ends is taken back, and the camera is free at night.
        if (e.mode == FarmMode::Finish) CancelPlacement();
    }));
    heard_.push_back(core->events.subscribe<BoosterStocksCounted>(
        [this](const BoosterStocksCounted& e) { Display_Busters_Count(e.feed, e.time); }));
}

void Inventory_container::CancelPlacement() {
    if (placing()) scene().destroy(*currentFeedPrefab);
    currentFeedPrefab = nullptr;
    InputDetect::FeedBusterIsActive = false;
    CameraMove::CanMoveCamera = true;
}

void Inventory_container::CreateFeedPrefab(const engine::Template& feed) {
    // A second press while the first feed is still held takes the first one back, so no pile is
    // left lying inert in the field.
    if (placing()) scene().destroy(*currentFeedPrefab);
    InputDetect::FeedBusterIsActive = true;
    engine::SceneObject& made = scene().instantiate(feed, engine::Vec3(0.f), engine::identity_rotation());
    currentFeedPrefab = &made;
    // Out of sight until the drag first brings it over the field.
    made.set_active(false);
    if (input) input->feedIsHiding = true;
    CameraMove::CanMoveCamera = false;
}

void Inventory_container::MovePrefab(engine::Vec3 position) {
    if (currentFeedPrefab) currentFeedPrefab->transform().set_position(position);
}

void Inventory_container::MovePrefab_test(engine::Vec3 position) { MovePrefab(position); }

void Inventory_container::DisplayPrefab(bool enabled) {
    if (currentFeedPrefab) currentFeedPrefab->set_active(enabled);
}

void Inventory_container::DestroyPrefab() {
    if (currentFeedPrefab) scene().destroy(*currentFeedPrefab);
    // The mouse path does not free the camera itself; a player who then takes to the touch
    // screen must not find it held.
    CameraMove::CanMoveCamera = true;
}

void Inventory_container::AddingFeedBusterToList() {
    if (currentFeedPrefab) {
        // A feed hidden over the interface and released away from it still lands where it was.
        currentFeedPrefab->set_active(true);
        if (Feed_buster* feed = currentFeedPrefab->get<Feed_buster>()) feed->AciveFeedBuster();
    }
    Display_Busters_Count(feed_buster_count - 1, time_buster_count);
    CameraMove::CanMoveCamera = true;
}

// A booster button with nothing left to use takes no taps, and looks it.
void Inventory_container::Check_Feed_busters_count(int count) {
    for (auto& image : feed_busters)
        if (image) {
            image->raycast_target = count > 0;
            image->greyed = count <= 0;
        }
}

void Inventory_container::Check_time_busters_count(int count) {
    if (time_buster) {
        time_buster->raycast_target = count > 0;
        time_buster->greyed = count <= 0;
    }
}

void Inventory_container::Display_Busters_Count(int feed, int time) {
    feed_buster_count = feed;
    time_buster_count = time;
    Check_Feed_busters_count(feed);
    Check_time_busters_count(time);
    if (feed_buster_count_text) feed_buster_count_text->text = std::to_string(feed);
    if (time_buster_count_text) time_buster_count_text->text = std::to_string(time);
}

void Inventory_container::TimeBustUsing() {
    if (time_buster_count < 1) return;
    Display_Busters_Count(feed_buster_count, time_buster_count - 1);
    if (!core) return;
    if (core->first_days().guides(FirstDays::Guide::FieldSteps)) {
        // The second day's timer waits for the booster walkthrough; a time booster starts it.
        core->state.day_active = true;
    }
    core->events.publish(TimeBoosterUsed{});
    core->state.day_length = engine::saturating_add(core->state.day_length, timeBoosterSeconds);
}

void Inventory_container::DisplayBustPanel() {
    if (feedBusterIsHide) {
        engine::log_line("1");
        if (feedAnimation) feedAnimation->set_bool("ShowBuster", true);
        feedBusterIsHide = false;
        for (auto& m : FeedMasks)
            if (m) m->raycast_target = true;
        if (core && core->first_days().guides(FirstDays::Guide::FieldSteps))
            engine::log_line("2");
        if (core) core->events.publish(BoosterPanelShown{});
    } else {
        if (feedAnimation) feedAnimation->set_bool("ShowBuster", false);
        feedBusterIsHide = true;
        for (auto& m : FeedMasks)
            if (m) m->raycast_target = false;
    }
}

}  // namespace farm
