#include <gtest/gtest.h>

#include "merge/merge_ui.h"
#include "support/game_fixture.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/switch_button.h"

using namespace farm;

using testing_support::GameFixture;

namespace {

struct MergeButtonCase {
    const char* what;
    int day;
    int time_boosters;
    bool introduces;  // the merge introduction opens in place of the board
};

}  // namespace

// The merge button introduces the board on the second night until the time booster is bought.
TEST_F(GameFixture, TheMergeButtonIntroducesTheBoardOnlyBeforeTheTimeBoosterIsBought) {
    const MergeButtonCase cases[] = {
        {"second night, no time booster", 1, 0, true},
        {"second night, the time booster bought", 1, 1, false},
        {"third night, no time booster", 2, 0, false},
    };
    for (const MergeButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        start({{"Day", c.day}, {"Time_bust_count", c.time_boosters}, {"Chicken_count", 2}});
        frames(2);
        Container& ctr = *controller().container;
        ctr.scene().find_first<SwitchButton>()->MergeOnOff();
        EXPECT_EQ(ctr.inGameTutorial->Merge_Tutorial->active_self(), c.introduces);
        EXPECT_EQ(ctr.merge_ui->object().active_self(), !c.introduces);
    }
}
