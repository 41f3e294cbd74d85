// The light of the day as the sun's animation plays it: how much daylight there is and where
// the sun stands on its way across the sky. It turns the scene's directional light with them:
// a pale moon by night, a low warm sun at dawn and dusk, a high white one at noon.
#pragma once

#include "platform/render/scene_render.h"
#include "platform/scene.h"

namespace farm {

class Daylight : public engine::Component {
  public:
    /// 0 at night, 1 in full day.
    float daylight = 0.f;
    /// The sun's way across the sky: 0 just below the horizon where it rises, 0.5 at its
    /// highest, 1 below the horizon where it sets.
    float sun_path = 0.f;
    /// The light it turns.
    engine::Ref<engine::Light> sun;

    // The sky's shape, in the world's yaw (degrees, 0 towards +z) and elevation.
    float sunrise_yaw = 280.f;
    float sunset_yaw = 160.f;
    float noon_elevation = 60.f;
    float moon_yaw = 124.f;
    float moon_elevation = 35.f;

    /// Degrees the sun stands above the horizon now (negative below it).
    float sun_elevation() const;
    /// The way the light travels now (towards the ground).
    engine::Vec3 light_direction() const;
    /// 0..1: how golden the light is (a low sun by day; none at noon or at night).
    float warmth() const;

    /// The light is right from the first frame the scene is drawn.
    void on_enable() override { apply(); }
    void on_late_update() override { apply(); }

  private:
    /// 1 for a sun at the horizon, 0 once it stands high.
    float low_sun() const;
    void apply();
};

}  // namespace farm
