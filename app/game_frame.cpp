#include "app/game_frame.h"

#include <algorithm>
#include <cstdint>

#include "content/art/farm_dressing.h"
#include "game/daylight.h"
#include "platform/render/scene_render.h"

namespace app {

namespace {

using engine::Vec3;

/// Distances from the camera, metres, where the air begins to veil the land and where it hides
/// it, by day and by night.
constexpr float kDayFogStart = 100.f, kDayFogEnd = 340.f;
constexpr float kNightFogStart = 80.f, kNightFogEnd = 300.f;

/// Sky, ambient light and air for the sun's share of daylight: the engine's day sky in full
/// day, a blue night, and warm horizons at dawn, at dusk and while the sun is low.
/// The scene's daylight, looked up again only when the scene's structure has changed.
const Daylight* daylight_of(const engine::Scene& scene) {
    struct Found {
        std::uint64_t structure = 0;
        const Daylight* daylight = nullptr;
    };
    Found& found = scene.kept_data<Found>();
    if (found.structure != scene.structure_version()) {
        found.structure = scene.structure_version();
        found.daylight = scene.find_first<Daylight>();
    }
    return found.daylight;
}

engine::Environment sky(const engine::Scene& scene) {
    float d = 1.f, low_sun = 0.f;
    if (const Daylight* day = daylight_of(scene)) {
        d = std::clamp(day->daylight, 0.f, 1.f);
        low_sun = day->warmth();
    }
    engine::Environment day_env, env;
    engine::Environment night;
    night.ambient_sky = Vec3(0.27f, 0.31f, 0.5f);
    night.ambient_ground = Vec3(0.12f, 0.12f, 0.16f);
    night.sky_top = Vec3(0.07f, 0.09f, 0.22f);
    night.sky_horizon = Vec3(0.30f, 0.26f, 0.42f);
    night.fog_colour = Vec3(0.22f, 0.22f, 0.34f);
    auto mix = [d](Vec3 a, Vec3 b) { return glm::mix(a, b, d); };
    env.ambient_sky = mix(night.ambient_sky, day_env.ambient_sky);
    env.ambient_ground = mix(night.ambient_ground, day_env.ambient_ground);
    env.sky_top = mix(night.sky_top, day_env.sky_top);
    env.sky_horizon = mix(night.sky_horizon, day_env.sky_horizon);
    env.fog_colour = mix(night.fog_colour, day_env.fog_colour);
    // The air is clear over the farm by day, so the field the camera frames reads sharply from
    // any distance it stands at, and softens only the land far beyond; the night's air is a
    // little thicker.
    env.fog_start = glm::mix(kNightFogStart, kDayFogStart, d);
    env.fog_end = glm::mix(kNightFogEnd, kDayFogEnd, d);
    // Dawn and dusk, and a sun low in the sky, warm the horizon and the air.
    float warm = std::max(4.f * d * (1.f - d), low_sun);
    const Vec3 glow(0.98f, 0.62f, 0.42f);
    env.sky_horizon = glm::mix(env.sky_horizon, glow, warm * 0.6f);
    env.fog_colour = glm::mix(env.fog_colour, glow, warm * 0.35f);
    // The light from the sky is golden too while the sun is low.
    env.ambient_sky = glm::mix(env.ambient_sky, glow, low_sun * 0.45f);
    env.ambient_ground = glm::mix(env.ambient_ground, glow * 0.6f, low_sun * 0.3f);
    return env;
}

}  // namespace

engine::RenderFrame game_frame(const engine::Scene& scene, int width, int height, bool interface) {
    engine::SceneRenderOptions o;
    o.screen = engine::Vec2(float(width), float(height));
    o.environment = sky(scene);
    o.interface = interface;
    return engine::build_render_frame(scene, art::game_assets_so_far(), o);
}

}  // namespace app
