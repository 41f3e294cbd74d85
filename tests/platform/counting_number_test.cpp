// A counted number: it shows its first value at once, counts every later one in within its time
// whatever the frame rate, moves in the first frame, never passes the value it heads for, and
// takes a new value during a count without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/counting_number.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

class CountingNumberTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& o = scene.create("Gold");
        text = &o.add<ui::Text>();
        count = &o.add<ui::CountingNumber>();
        count->text = text;
        scene.frame(1.f / 60.f);
    }
    int on_show() const { return std::stoi(text->text); }
    /// The figures on show over `seconds` at `fps`, one a frame.
    std::vector<int> run(double seconds, int fps) {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(std::lround(seconds * fps)); ++i) {
            scene.frame(1.f / static_cast<float>(fps));
            out.push_back(on_show());
        }
        return out;
    }

    MemoryPreferenceStore prefs;
    Engine engine{prefs};
    Scene scene{engine};
    ui::Text* text = nullptr;
    ui::CountingNumber* count = nullptr;
};

TEST_F(CountingNumberTest, TheFirstValueShowsAtOnceAndLaterOnesAreCountedToWithinTheirTime) {
    count->count_to(75);
    EXPECT_EQ(text->text, "75") << "a figure that opens with the screen does not count up from 0";
    struct Case {
        int to;
        int fps;
    } cases[] = {{40, 60}, {45, 30}, {41, 144}, {1075, 60}, {1074, 20}, {2075, 1000}, {0, 60}, {1, 60}, {-7, 60}};
    int from = 75;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(c.to) + " at " + std::to_string(c.fps));
        count->count_to(c.to);
        EXPECT_EQ(count->target(), c.to) << "the value to show is known at once";
        std::vector<int> seen = run(0.6, c.fps);
        EXPECT_NE(seen.front(), from) << "the count shows in the first frame";
        for (std::size_t i = 1; i < seen.size(); ++i) {
            EXPECT_EQ(std::abs(seen[i] - c.to) <= std::abs(seen[i - 1] - c.to), true)
                << "frame " << i << " moved away from the value: " << seen[i - 1] << " then " << seen[i];
            EXPECT_LE(std::abs(seen[i] - from), std::abs(c.to - from)) << "frame " << i << " went past it";
        }
        EXPECT_EQ(text->text, std::to_string(c.to)) << "at rest the text is the value as it always read";
        EXPECT_FALSE(count->counting());
        from = c.to;
    }
}

TEST_F(CountingNumberTest, TheCountReadsTheSameWhateverTheFrameRate) {
    // The same change watched at two frame rates shows the same figures at the same moments.
    std::vector<std::vector<int>> at_times;
    for (int fps : {30, 240}) {
        count->count_to(0);
        run(1.0, fps);
        count->count_to(5000);
        std::vector<int> seen = run(0.5, fps);
        std::vector<int> sampled;
        for (int tenth = 1; tenth <= 5; ++tenth) sampled.push_back(seen[static_cast<std::size_t>(tenth * fps / 10 - 1)]);
        at_times.push_back(sampled);
    }
    ASSERT_EQ(at_times[0].size(), at_times[1].size());
    for (std::size_t i = 0; i < at_times[0].size(); ++i)
        EXPECT_NEAR(at_times[0][i], at_times[1][i], 2) << "at " << (i + 1) * 0.1 << " s";
    EXPECT_EQ(at_times[0].back(), 5000);
}

TEST_F(CountingNumberTest, ANewValueDuringACountCarriesOnWithoutAJump) {
    count->count_to(0);
    count->count_to(1000);
    std::vector<int> first = run(0.15, 60);
    const int before = first.back();
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 1000);
    struct Case {
        const char* what;
        int to;
    } cases[] = {{"further the same way", 3000}, {"back the other way", -500}, {"back to where it set off", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int shown = on_show();
        count->count_to(c.to);
        std::vector<int> seen = run(0.6, 60);
        // One frame of the old count moves it by about 3 * 1000 / 0.5 / 60 = 100; the new one may
        // move as fast as three times its own average pace.
        const int step = 3 * std::abs(c.to - shown) / 30 + 2;
        EXPECT_LE(std::abs(seen.front() - shown), step) << "from " << shown;
        EXPECT_EQ(seen.back(), c.to);
        count->count_to(0);
        run(0.6, 60);
        count->count_to(1000);
        run(0.15, 60);
    }
}

TEST_F(CountingNumberTest, TheLargestGoldCountsWithoutOverflow) {
    count->count_to(0);
    count->count_to(2147483647);
    std::vector<int> seen = run(0.6, 60);
    for (int v : seen) EXPECT_GE(v, 0);
    EXPECT_EQ(text->text, "2147483647");
}

}  // namespace
