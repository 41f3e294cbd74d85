// The booster panel of the day: the feed and time stocks the player carries into the field, their
// counters, the feed buttons (each places the feed of its own kind, all from one counter), the time
// button, and the slide of the panel in and out.
//
// A feed placement runs from `CreateFeedPrefab` (a feed button pressed) to `AddingFeedBusterToList`
// (released over the field: the feed starts and one booster is used) or `DestroyPrefab` (released
// over the interface: nothing is used). Field input drives the drag in between.
#pragma once

#include <vector>

#include "core/events.h"
#include "core/feed_placement.h"
#include "platform/animator.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/mask.h"

namespace farm {

struct FarmCore;
class InputDetect;

class Inventory_container : public FeedPlacement {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    /// The feed object being placed, or the last one placed.
    Ref<engine::SceneObject> currentFeedPrefab;
    /// The farm: the first days' script, and the day's timer a time booster lengthens.
    FarmCore* core = nullptr;
    /// Field input, told that a new feed is hidden until the drag brings it over the field.
    Ref<InputDetect> input;
    /// Slides the panel; bool parameter "ShowBuster".
    Ref<engine::Animator> feedAnimation;
    std::vector<Ref<engine::ui::Image>> feed_busters;
    Ref<engine::ui::Image> time_buster;
    Ref<engine::ui::Text> feed_buster_count_text;
    Ref<engine::ui::Text> time_buster_count_text;
    /// Images that take presses only while the panel is shown.
    std::vector<Ref<Mask>> FeedMasks;
    int feed_buster_count = 0;
    int time_buster_count = 0;
    bool feedBusterIsHide = true;

    /// Seconds a time booster adds to the day (the farm's numbers, set by the scene).
    int timeBoosterSeconds = 0;

    /// Follows the farm on `core`: shows the booster stocks as they are counted, and takes back a
    /// feed still held when the day ends. Called once by the scene's author.
    void listen();

    bool CheckBustersCount() const { return feed_buster_count > 0; }
    /// Starts placing a feed made from `feed`; the drag moves it under the pointer.
    void CreateFeedPrefab(const engine::Template& feed);
    void MovePrefab(engine::Vec3 position) override;
    void MovePrefab_test(engine::Vec3 position) override;
    void DisplayPrefab(bool enabled);
    /// Cancels the placement: the feed goes, no booster is used.
    void DestroyPrefab() override;
    /// Drops the feed in the field: it starts, and one feed booster is used.
    void AddingFeedBusterToList() override;
    void Check_Feed_busters_count(int count);
    void Check_time_busters_count(int count);
    /// Takes the stocks and shows them; a button with none left cannot be pressed.
    void Display_Busters_Count(int feed, int time);
    /// The time button: one time booster adds `timeBoosterSeconds` to the day.
    void TimeBustUsing();
    /// The panel's show/hide button.
    void DisplayBustPanel();

    /// Whether a feed is being placed (made but not yet dropped).
    bool placing() const;
    /// Ends a placement that is still under way, as if it were cancelled: the day ended (or the
    /// player pressed a feed button again) while a feed was still held.
    void CancelPlacement() override;

    /// Kept for the field input: hides or shows the feed being placed.
    void SetFeedVisible(bool visible) override { DisplayPrefab(visible); }

private:
    std::vector<Subscription> heard_;
};

}  // namespace farm
