// A player that plays as the eye does brings the second and third days' herds home, on an upright
// phone with two of the farm's seeds and on a phone held sideways, while the day's camera follows
// the herd: the program draws its screen offscreen, and `herd-by-eye` finds each chicken that is out
// by its mark in that picture alone and taps behind it. Home means every owned chicken inside
// while the day still runs, so the timer did not end it. The first night and day are played as
// the other scripts play them (the first day counts every animal home by its rule, so it proves
// nothing). Skips only where no GL context can be made at all.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/offscreen_gl.h"
#include "support/program_run.h"

namespace {

// The second day opens with the field walkthrough's panel, whose shade fades as it closes: the
// eye looks once the farm shows again.
constexpr const char* kScript = R"(wait 3.5
press StartGameOK
tap-object ChickenBuyPaddockTap
tap-object ChickenBuyAnimalTap
tap-object ChickenBuyAnimalTap
press StartDayButton
wait 4
press FirstDayOK
press FirstDayOK
press FirstDayOK
herd Chicken 60
wait 5
press FirstDayEndContinue
press FinishContinue
press ResultContinue
press MergeButton
press MergeIntroOK
press CloseMergeButton
press RewardButton
press RewardButton
press ShopButton
press BuyFeedButton
press CloseShopButton
expect day == 1
expect counts.Chicken == 2
press StartDayButton
wait 4
press SecondDayClose
wait 1
expect paddocks.Chicken.outside == 2
herd-by-eye Chicken 90
expect paddocks.Chicken.inside == 2
expect state == "Ingame"
expect timer > 0
wait 5
expect state == "Finish"
expect dead_count == 0
expect audio.heard contains "AllHome"
press FinishContinue
press ResultContinue
expect day == 2
press StartDayButton
wait 4
expect paddocks.Chicken.outside == 2
herd-by-eye Chicken 90
expect paddocks.Chicken.inside == 2
expect state == "Ingame"
expect timer > 0
wait 5
expect state == "Finish"
expect dead_count == 0
)";

struct Play {
    const char* seed;
    const char* size;
};

class EyePlayerRun : public testing::TestWithParam<Play> {};

TEST_P(EyePlayerRun, BringsTheSecondAndThirdDaysHerdsHomeFromThePicturesAlone) {
    std::string error;
    if (!test_support::open_offscreen_window(&error)) GTEST_SKIP() << "no GL context: " << error;
    testing_support::TempFolder folder("eye-player");
    ASSERT_TRUE(folder.ok());
    const std::string script = (folder.path() / "eye.pst").string();
    std::ofstream(script) << kScript;
    testing_support::ProgramRun run = testing_support::run_program(
        {"--seed", GetParam().seed, "--size", GetParam().size, "--data-dir", (folder.path() / "data").string(),
         "--fresh-data", "--screenshot", (folder.path() / "end.png").string(), "--script", script},
        folder.path());
    EXPECT_EQ(run.status, 0) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(EyePlayer, EyePlayerRun,
                         testing::Values(Play{"7", "390x844"}, Play{"3", "390x844"}, Play{"7", "844x390"}),
                         [](const testing::TestParamInfo<Play>& info) {
                             return std::string("seed") + info.param.seed + "_" + info.param.size;
                         });

}  // namespace
