#include "content/art/sun_clips.h"
#include "content/farm_rooms.h"

#include <algorithm>
#include <memory>

#include "game/daylight.h"

namespace art {

namespace {

// Seconds of the clips, and where the sun stands on its way (0 rising .. 1 set) as they end.
constexpr float kSunrise = 3.f;
constexpr float kMorning = 0.12f;  // still low and golden
constexpr float kDayCrossing = 100.f;  // a day of a few animals lasts about this long
constexpr float kAfternoon = 0.8f;
constexpr float kSunset = 2.6f;

float ease(float u) {
    u = std::clamp(u, 0.f, 1.f);
    return u * u * (3.f - 2.f * u);
}

}  // namespace

void animate_sun(engine::Animator& anim, Daylight& day) {
    engine::Ref<Daylight> d(&day);

    engine::AnimationClip night;
    night.name = "Night";
    night.duration = 0.f;
    night.curves.push_back([d](float) {
        if (!d) return;
        d->daylight = 0.f;
        d->sun_path = 0.f;
    });

    engine::AnimationClip sunrise;
    sunrise.name = "Sunrise";
    sunrise.duration = kSunrise;
    sunrise.curves.push_back([d](float t) {
        if (!d) return;
        float u = ease(t / kSunrise);
        d->daylight = u;
        d->sun_path = kMorning * u;
    });

    engine::AnimationClip crossing;
    crossing.name = "Day";
    crossing.duration = kDayCrossing;
    crossing.curves.push_back([d](float t) {
        if (!d) return;
        d->daylight = 1.f;
        d->sun_path = kMorning + (kAfternoon - kMorning) * std::clamp(t / kDayCrossing, 0.f, 1.f);
    });

    // Sunset starts from wherever the day has brought the sun.
    engine::AnimationClip sunset;
    sunset.name = "Sunset";
    sunset.duration = kSunset;
    auto from = std::make_shared<std::pair<float, float>>(1.f, kAfternoon);
    sunset.curves.push_back([d, from](float t) {
        if (!d) return;
        if (t <= 0.f) *from = {d->daylight, d->sun_path};
        // The sun sinks first, so the farm glows golden for a moment before the dark comes.
        float u = t / kSunset;
        d->sun_path = from->second + (1.f - from->second) * ease(u * 1.6f);
        d->daylight = from->first * (1.f - ease((u - 0.25f) / 0.75f));
    });

    anim.add_state("Night", night);
    anim.add_state("Sunrise", sunrise);
    anim.add_state("Day", crossing);
    anim.add_state("Sunset", sunset);
    // The first transition that holds is taken: the end of a day comes before the morning's end.
    anim.add_transition({.from = "Night", .to = "Sunrise", .bool_name = "DayStart"});
    anim.add_transition({.from = "Sunset", .to = "Sunrise", .bool_name = "DayStart"});
    anim.add_transition({.from = "Sunrise", .to = "Sunset", .bool_name = "DayEnd"});
    anim.add_transition({.from = "Day", .to = "Sunset", .bool_name = "DayEnd"});
    anim.add_transition({.from = "Sunrise", .to = "Day", .after_end = true});
    anim.add_transition({.from = "Sunset", .to = "Night", .after_end = true});
}

}  // namespace art
