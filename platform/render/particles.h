// Particle effects: short bursts (sparkles when an animal is scared, dust, confetti), steady
// glows (a feed booster, a lamp's halo) and the ring that marks a tap on the ground. The
// simulation is plain CPU work; each frame it hands its particles to the frame description.
// The quality preset's particle density thins bursts as they are emitted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/random.h"
#include "platform/render/frame.h"

namespace engine {

/// How a burst looks and moves.
struct BurstSettings {
    int count = 16;  ///< particles at full density
    Vec4 colour_start{1.f, 0.95f, 0.6f, 1.f};
    Vec4 colour_end{1.f, 0.8f, 0.3f, 0.f};
    float size_start = 0.35f;  ///< world units
    float size_end = 0.05f;
    float speed_min = 1.5f;  ///< metres per second
    float speed_max = 3.5f;
    float up_bias = 0.6f;   ///< 0: any direction, 1: straight up
    float lifetime = 0.8f;  ///< seconds
    float gravity = -5.f;   ///< vertical acceleration, metres per second squared
    ParticleShape shape = ParticleShape::Spark;
    bool additive = true;
};

class ParticleEffects {
  public:
    /// `seed` makes the bursts of a run repeat exactly.
    explicit ParticleEffects(std::uint64_t seed = 1) : random_(seed) {}

    /// Share (0..1) of each burst's particles that are emitted (the quality preset's density).
    void set_density(float share) { density_ = share < 0.f ? 0.f : (share > 1.f ? 1.f : share); }
    float density() const { return density_; }

    /// Throws a burst of particles from `position`.
    void burst(Vec3 position, const BurstSettings& settings);
    /// A soft pulsing glow that stays until stopped. Returns its id.
    int start_glow(Vec3 position, Vec4 colour, float size, float pulses_per_second = 1.f);
    void move_glow(int id, Vec3 position);
    void stop_glow(int id);
    /// A ring that widens and fades on the ground at `point` (where the player tapped).
    void tap_marker(Vec3 point, Vec4 colour = Vec4(1.f), float radius = 2.5f, float duration = 0.5f);

    /// Advances every effect by `dt` seconds and drops the finished ones.
    void update(float dt);
    /// Appends the particles as they stand now.
    void append_to(std::vector<Particle>& out) const;
    /// Particles that would be drawn now.
    std::size_t live_count() const;
    void clear();

  private:
    struct Moving {
        Vec3 position, velocity;
        float age = 0.f, lifetime = 1.f, gravity = 0.f, spin = 0.f;
        Vec4 colour_start, colour_end;
        float size_start = 0.f, size_end = 0.f;
        ParticleShape shape = ParticleShape::Spark;
        bool additive = true;
    };
    struct Glow {
        int id;
        Vec3 position;
        Vec4 colour;
        float size, rate, age = 0.f;
    };
    struct Ring {
        Vec3 position;
        Vec4 colour;
        float radius, duration, age = 0.f;
    };
    Random random_;
    float density_ = 1.f;
    std::vector<Moving> moving_;
    std::vector<Glow> glows_;
    std::vector<Ring> rings_;
    int next_glow_ = 1;
};

}  // namespace engine
