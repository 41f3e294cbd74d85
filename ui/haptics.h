// The feel of the game in the hand: a short vibration, each with its own pattern, when a tap
// scares the herd, a purchase is made, two products merge, one is sold, or a purchase is refused.
//
// It follows the farm's events on `core`; `buzz` is how it vibrates (the device's vibration, set
// by the scene's author; a test hands its own). The Haptics key of the store switches it on and
// off: it is read at each event, so the settings page only writes it.
#pragma once

#include <functional>
#include <vector>

#include "core/events.h"
#include "platform/scene.h"

namespace farm {

struct FarmCore;

class Haptics : public engine::Component {
  public:
    /// The patterns, buzz and pause in milliseconds: a tick, a double knock, a rising pair, one
    /// firm buzz, and three sharp ones that tell a no from everything else.
    static inline const std::vector<int> kScare{12};
    static inline const std::vector<int> kPurchase{25, 40, 25};
    static inline const std::vector<int> kMerge{15, 30, 45};
    static inline const std::vector<int> kSale{60};
    static inline const std::vector<int> kRefusal{70, 50, 70, 50, 70};

    FarmCore* core = nullptr;
    std::function<void(const std::vector<int>&)> buzz;

    /// Follows the farm on `core`. Called once by the scene's author.
    void listen();

  private:
    void feel(const std::vector<int>& pattern);
    std::vector<Subscription> heard_;
};

}  // namespace farm
