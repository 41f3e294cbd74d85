/*
 * Polls the field input's scare count and, when it has grown, fires two particle bursts at the
 * marker.
 */
#include "input/scare_effects.h"

#include "input/input_detect.h"

namespace farm {

void ScareEffects::on_start() {
    if (!input) input = object().get<InputDetect>();
    if (!particles) particles = object().get<engine::ParticleSystem>();
}

void ScareEffects::on_late_update() {
    InputDetect* in = input.get();
    engine::ParticleSystem* system = particles.get();
    // The marker moves before the count rises, so its position is already current; a jump from 2
    // to 4 gives one pair.
    if (!in || !system || in->scares <= scares_seen_) return;
    scares_seen_ = in->scares;
    engine::Vec3 at = transform().position();
    engine::BurstSettings sparks;
    sparks.count = 18;
    system->effects.burst(at + engine::Vec3(0.f, 0.3f, 0.f), sparks);
    engine::BurstSettings dust;
    dust.count = 10;
    dust.shape = engine::ParticleShape::Disc;
    dust.additive = false;
    dust.colour_start = engine::Vec4(0.86f, 0.76f, 0.56f, 0.8f);
    // Only alpha changes, 0.8 to 0, so the dust fades without shifting tint.
    dust.colour_end = engine::Vec4(0.86f, 0.76f, 0.56f, 0.f);
    dust.size_start = 0.25f;
    dust.size_end = 0.5f;
    dust.speed_min = 0.6f;
    dust.speed_max = 1.6f;
    dust.up_bias = 0.2f;
    dust.gravity = -1.f;
    system->effects.burst(at + engine::Vec3(0.f, 0.1f, 0.f), dust);
}

}  // namespace farm
