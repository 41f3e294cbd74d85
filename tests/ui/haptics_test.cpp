// The buzz in the hand: each of the farm's five moments has its own pattern, and the Haptics key
// switches them all off and on again.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "save/saved_keys.h"
#include "support/bare_farm.h"
#include "ui/haptics.h"

using namespace farm;

namespace {

// The real Haptics component runs on a bare farm whose event bus the tests publish to directly.
// Its buzz callback is replaced by a recorder, so `felt` holds every pattern in the order it was
// asked for and no device is needed.
class HapticsTest : public ::testing::Test, protected BareFarm {
  protected:
    void SetUp() override {
        haptics = &scene.create("Canvas").add<Haptics>();
        // The core and the recorder are both in place before listen(), so the first event a test
        // publishes already finds them.
        haptics->core = &core;
        haptics->buzz = [this](const std::vector<int>& pattern) { felt.push_back(pattern); };
        haptics->listen();
    }

    // Members are built in declaration order: the engine needs the store and the scene needs the
    // engine, so these three lines can't be reordered.
    engine::MemoryPreferenceStore prefs;
    engine::Engine eng{prefs};
    engine::Scene scene{eng};
    Haptics* haptics = nullptr;
    std::vector<std::vector<int>> felt;
};

TEST_F(HapticsTest, EachMomentBuzzesItsOwnPattern) {
    events.publish(ScareTapped{});
    events.publish(AnimalBought{AnimalKind::Pig, 2});
    events.publish(BoosterBought{Booster::Time, 1});
    events.publish(KindBought{AnimalKind::Cow});
    events.publish(BoardObjectsMerged{});
    events.publish(ProductSold{40});
    events.publish(PurchaseRefused{AnimalKind::Pig, true});
    const std::vector<std::vector<int>> expected = {Haptics::kScare,    Haptics::kPurchase, Haptics::kPurchase,
                                                    Haptics::kPurchase, Haptics::kMerge,    Haptics::kSale,
                                                    Haptics::kRefusal};
    EXPECT_EQ(felt, expected);
    // A set drops equal patterns, so its size is 5 only if no two constants match. The comparison
    // above would still pass if two of them were the same.
    const std::set<std::vector<int>> kinds = {Haptics::kScare, Haptics::kPurchase, Haptics::kMerge, Haptics::kSale,
                                              Haptics::kRefusal};
    EXPECT_EQ(kinds.size(), 5u) << "a hand tells the five moments apart";
    // A merge of objects that only met is no merge.
    felt.clear();
    events.publish(BoardObjectsMet{});
    EXPECT_TRUE(felt.empty());
}

TEST_F(HapticsTest, TheSwitchTurnsEveryBuzzOffAndOnAgain) {
    saved_keys::write(prefs, saved_keys::Haptics, 0);
    events.publish(ScareTapped{});
    events.publish(ProductSold{40});
    EXPECT_TRUE(felt.empty());
    saved_keys::write(prefs, saved_keys::Haptics, 1);
    // No second listen() is needed after the key is written. The single sale in `felt` also shows
    // that the two events published while switched off are not played later.
    events.publish(ProductSold{40});
    EXPECT_EQ(felt, std::vector<std::vector<int>>{Haptics::kSale});
}

}  // namespace
