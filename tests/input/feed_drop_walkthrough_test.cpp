// A feed set down on the field turns the booster walkthrough's page on the day that teaches the
// boosters, and only then: the taps reach the walkthrough through what the scene's builder wires.
#include <gtest/gtest.h>

#include "input/input_detect.h"
#include "platform/scene.h"
#include "support/game_fixture.h"
#include "tutorials/bust_tutorial.h"

using namespace farm;

namespace {

class FeedDrop : public testing_support::GameFixture {
protected:
    /// Shows the walkthrough's last page, sets the day and drops a feed; says whether the page
    /// was turned (hidden).
    bool drop_turns_last_page(int day) {
        start();
        frames(2);
        Bust_tutorial* bust = Bust_tutorial::_instance;
        InputDetect* input = scene().find_first<InputDetect>();
        EXPECT_TRUE(bust && input && bust->Bust_tutor.size() >= 3);
        if (!bust || !input || bust->Bust_tutor.size() < 3) return false;
        for (auto& page : bust->Bust_tutor) page->set_active(false);
        bust->Bust_tutor[2]->set_active(true);
        controller().Day = day;
        EXPECT_TRUE(static_cast<bool>(input->taps.FeedPlaced)) << "the scene wires the feed drop";
        if (input->taps.FeedPlaced) input->taps.FeedPlaced();
        return !bust->Bust_tutor[2]->active_self();
    }
};

TEST_F(FeedDrop, TurnsTheWalkthroughOnlyOnTheDayThatTeachesBoosters) {
    EXPECT_TRUE(drop_turns_last_page(1));
    EXPECT_FALSE(drop_turns_last_page(0));
    EXPECT_FALSE(drop_turns_last_page(4));
}

}  // namespace
