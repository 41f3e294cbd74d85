/*
 * Simulates bursts, glows and tap rings, and turns them into particles to draw. Three separate
 * lists hold the live effects: burst, start_glow and tap_marker add to them, update ages them and
 * removes finished bursts and rings, and append_to derives size and colour from age without
 * changing anything. Glows last until stop_glow or clear.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleEffects::burst(Vec3 position, const BurstSettings& s) {
    // Rounding never thins a requested burst to nothing: 16 particles at density 0.5 give 8, and
    // at 0.01 still 1. Only zero density, handled next, suppresses it.
    int n = s.count > 0 ? std::max(1, int(std::lround(float(s.count) * density_))) : 0;
    if (density_ <= 0.f) n = 0;
    for (int i = 0; i < n; ++i) {
        // The order of random draws is part of what makes a seed repeat; adding or moving one
        // alters the bursts that follow.
        Vec3 dir = random_.inside_unit_sphere();
        // A vector this short has no reliable direction to normalise.
        if (glm::length(dir) < 1e-3f) dir = kUp;
        dir = glm::normalize(glm::mix(glm::normalize(dir), kUp, std::clamp(s.up_bias, 0.f, 1.f)));
        Moving m;
        m.position = position;
        m.velocity = dir * random_.range(s.speed_min, s.speed_max);
        // The minimum also protects append_to, which divides by the lifetime.
        m.lifetime = std::max(0.05f, s.lifetime * random_.range(0.7f, 1.15f));
        m.gravity = s.gravity;
        m.spin = random_.range(-180.f, 180.f);
        m.colour_start = s.colour_start;
        m.colour_end = s.colour_end;
        m.size_start = s.size_start * random_.range(0.75f, 1.2f);
        m.size_end = s.size_end;
        m.shape = s.shape;
        m.additive = s.additive;
        moving_.push_back(m);
    }
}

int ParticleEffects::start_glow(Vec3 position, Vec4 colour, float size, float rate) {
    glows_.push_back({next_glow_, position, colour, size, rate});
    // Ids are not reused, even after clear, so an old id cannot reach a newer glow.
    return next_glow_++;
}

void ParticleEffects::move_glow(int id, Vec3 position) {
    for (Glow& g : glows_)
        if (g.id == id) g.position = position;
}

void ParticleEffects::stop_glow(int id) {
    glows_.erase(std::remove_if(glows_.begin(), glows_.end(), [id](const Glow& g) { return g.id == id; }),
                 glows_.end());
}

void ParticleEffects::tap_marker(Vec3 point, Vec4 colour, float radius, float duration) {
    // The duration is a divisor in append_to and so must stay above zero.
    rings_.push_back({point, colour, radius, std::max(duration, 0.05f)});
}

void ParticleEffects::update(float dt) {
    for (Moving& m : moving_) {
        m.age += dt;
        // Gravity comes first, then drag, and the position uses the resulting velocity. The
        // exponential makes drag independent of frame length: two steps of 0.1 s slow a particle
        // as much as one of 0.2 s.
        m.velocity.y += m.gravity * dt;
        // A little air drag keeps bursts compact.
        m.velocity *= std::exp(-1.5f * dt);
        m.position += m.velocity * dt;
    }
    moving_.erase(
        std::remove_if(moving_.begin(), moving_.end(), [](const Moving& m) { return m.age >= m.lifetime; }),
        moving_.end());
    for (Glow& g : glows_) g.age += dt;
    for (Ring& r : rings_) r.age += dt;
    rings_.erase(
        std::remove_if(rings_.begin(), rings_.end(), [](const Ring& r) { return r.age >= r.duration; }),
        rings_.end());
}

void ParticleEffects::append_to(std::vector<Particle>& out) const {
    for (const Moving& m : moving_) {
        float t = std::clamp(m.age / m.lifetime, 0.f, 1.f);
        Particle p;
        p.position = m.position;
        p.size = glm::mix(m.size_start, m.size_end, t);
        p.colour = glm::mix(m.colour_start, m.colour_end, t);
        p.shape = m.shape;
        p.additive = m.additive;
        p.rotation = m.spin * m.age;
        out.push_back(p);
    }
    for (const Glow& g : glows_) {
        // Swings the size between 0.7 and 1.0 of its full value, rate times per second.
        float pulse = 0.85f + 0.15f * std::sin(g.age * g.rate * 6.2831853f);
        Particle p;
        p.position = g.position;
        p.size = g.size * pulse;
        p.colour = g.colour;
        p.shape = ParticleShape::Soft;
        out.push_back(p);
    }
    for (const Ring& r : rings_) {
        float t = r.age / r.duration;
        // Widens quickly, then settles: at half time ease is 0.75, so a radius of 2.5 gives a size
        // of 5 * 0.825 = 4.125.
        float ease = 1.f - (1.f - t) * (1.f - t);
        Particle ring;
        ring.position = r.position + Vec3(0.f, 0.05f, 0.f);
        ring.size = r.radius * 2.f * (0.3f + 0.7f * ease);
        ring.colour = Vec4(Vec3(r.colour), r.colour.w * (1.f - t));
        ring.shape = ParticleShape::Ring;
        ring.flat = true;
        out.push_back(ring);
        // The copy inherits the ring's position, flatness and faded colour; it shrinks to half its
        // size while the ring grows.
        Particle glow = ring;
        glow.shape = ParticleShape::Soft;
        glow.size = r.radius * (1.f - 0.5f * t);
        glow.colour.w *= 0.5f;
        out.push_back(glow);
    }
}

std::size_t ParticleEffects::live_count() const {
    // A ring counts twice because append_to emits a ring and a glow for it.
    return moving_.size() + glows_.size() + rings_.size() * 2;
}

void ParticleEffects::clear() {
    moving_.clear();
    glows_.clear();
    rings_.clear();
}

}  // namespace engine
