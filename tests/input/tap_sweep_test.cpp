// Taps on open ground always land: a grid of screen points over the real farm, seen from the
// night's overview and from the day's view, each cast the way a tap casts it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/farm_layout.h"
#include "game/container.h"
#include "core/kinds.h"
#include "input/input_detect.h"
#include "platform/camera.h"
#include "platform/physics/physics.h"
#include "support/game_fixture.h"

using namespace farm;

using testing_support::GameFixture;

namespace {

class TapSweep : public GameFixture {
  protected:
    struct Sweep {
        int over_ground = 0;
        std::vector<std::string> misses;
    };

    /// Casts a tap's ray through every point of a grid over the screen and lists the points
    /// that see the tap ground (by the plane y = 0) but whose ray meets nothing.
    Sweep sweep(engine::LayerMask mask) {
        Sweep out;
        InputDetect& input = *controller().container->inputMouse;
        const engine::Camera& camera = *input.camera;
        engine::Physics& physics = engine::Physics::of(scene());
        // The tap ground reaches 10 m past the field on every side; stay a little inside it.
        const float reach = content::layout::kFieldHalf + 9.f;
        constexpr int kColumns = 96, kRows = 96;
        const float w = static_cast<float>(engine.screen_width), h = static_cast<float>(engine.screen_height);
        for (int i = 0; i < kColumns; ++i)
            for (int j = 0; j < kRows; ++j) {
                engine::Vec2 p{(i + 0.5f) * w / kColumns, (j + 0.5f) * h / kRows};
                engine::Ray ray = camera.screen_point_to_ray(p);
                auto ground = engine::ray_hits_ground(ray);
                if (!ground || std::abs(ground->x) > reach || std::abs(ground->z) > reach) continue;
                ++out.over_ground;
                if (!physics.ray_cast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(), mask))
                    out.misses.push_back("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
            }
        return out;
    }

    static std::string first_of(const std::vector<std::string>& list) {
        std::string s;
        for (std::size_t i = 0; i < list.size() && i < 8; ++i) s += list[i] + " ";
        return s;
    }

    /// A farm with every paddock bought and two animals in each, on its fourth night.
    void start_farm() {
        for (AnimalKind k : kAllKinds) {
            std::string kind(kind_name(k));
            prefs.set_int(kind + "_paddock", 1);
            prefs.set_int(kind + "_count", 2);
        }
        prefs.set_int("Day", 3);
        start();
    }
};

TEST_F(TapSweep, EveryTapOnTheGroundMeetsItAtNightAndByDayInEitherOrientation) {
    struct Screen {
        int width, height;
    } screens[] = {{1280, 720}, {390, 844}};
    for (const Screen& size : screens) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine.screen_width = size.width;
        engine.screen_height = size.height;
        start_farm();
        seconds(4.0);  // the opening flight ends at the night's overview
        Game_controller& gc = controller();
        ASSERT_EQ(gc.state, Game_controller::State::InMenu);
        InputDetect& input = *gc.container->inputMouse;
        ASSERT_FALSE(input.InGame);
        // At night a tap's ray looks at every layer a ray sees by default (signs, gates, ground).
        Sweep night = sweep(engine::kDefaultRaycastLayers);
        EXPECT_GT(night.over_ground, 2000);
        EXPECT_TRUE(night.misses.empty()) << night.misses.size() << " of " << night.over_ground
                                          << " night taps met nothing, e.g. " << first_of(night.misses);

        gc.SwitchState();
        seconds(3.0);  // the day-start flight ends at the day's view; the gates catch taps now
        ASSERT_TRUE(input.InGame);
        Sweep day = sweep(input.layerToRay);
        EXPECT_GT(day.over_ground, 2000);
        EXPECT_TRUE(day.misses.empty()) << day.misses.size() << " of " << day.over_ground
                                        << " day taps met nothing, e.g. " << first_of(day.misses);
    }
}

}  // namespace
