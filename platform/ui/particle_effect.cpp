#include "platform/ui/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/motion.h"

namespace engine::ui {

void ParticleEffect::play() {
    playing_ = true;
    if (mode == Mode::Burst) {
        emit(count);
        // A burst is over once thrown; it plays again on the next call.
        playing_ = false;
    }
}

void ParticleEffect::stop() {
    playing_ = false;
}

void ParticleEffect::clear() {
    playing_ = false;
    particles_.clear();
    glow_carry_ = 0.f;
}

void ParticleEffect::emit(int n) {
    const auto* rect = object().get<UiRect>();
    Vec2 half = rect ? Vec2(rect->canvas_rect().w, rect->canvas_rect().h) * 0.5f * spread : Vec2(0.f);
    for (int i = 0; i < n; ++i) {
        Particle p;
        float angle = random_.range(0.f, 6.2831853f);
        float speed = random_.range(speed_min, speed_max);
        if (mode == Mode::Burst) {
            p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
            // A burst that may not fly shows where its particles would have flown to, and fades.
            if (reduced_motion()) p.offset = p.velocity * particle_life * 0.4f;
        } else {
            // A glow's sparks start anywhere over the element and drift upwards.
            p.offset = Vec2(random_.range(-half.x, half.x), random_.range(-half.y, half.y));
            p.velocity = Vec2(random_.range(-0.3f, 0.3f), 1.f) * speed;
        }
        p.life = particle_life * random_.range(0.75f, 1.f);
        p.rotation = random_.range(0.f, 360.f);
        p.spin = random_.range(-spin, spin);
        particles_.push_back(p);
    }
}

float ParticleEffect::size_of(const Particle& p) const {
    float t = std::clamp(p.age / p.life, 0.f, 1.f);
    return size_start + (size_end - size_start) * t;
}

Vec4 ParticleEffect::colour_of(const Particle& p) const {
    float t = std::clamp(p.age / p.life, 0.f, 1.f);
    return (colour_start + (colour_end - colour_start) * t) * color;
}

void ParticleEffect::on_update() {
    float dt = clock().delta;
    if (playing_ && mode == Mode::Glow) {
        glow_carry_ += rate * dt;
        int n = static_cast<int>(glow_carry_);
        glow_carry_ -= static_cast<float>(n);
        emit(n);
    }
    // With reduced motion the particles only fade where they were thrown from.
    const bool still = reduced_motion();
    for (Particle& p : particles_) {
        p.age += dt;
        if (still) continue;
        p.velocity.y += gravity * dt;
        p.offset += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleEffect::on_disable() {
    // A hidden effect shows nothing; a glow that was playing carries on when it is shown again.
    particles_.clear();
}

}  // namespace engine::ui
