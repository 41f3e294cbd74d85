// Particle effects on the interface: a burst thrown once (a merge, a sale's coins) or a glow that
// keeps sparkling around its element until it is stopped (a precious product). Particles live in
// canvas space around the element's rectangle and move with it; the renderer draws them with the
// rest of the interface, in the element's place in the draw order.
#pragma once

#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/ui/ui.h"

namespace engine::ui {

class ParticleEffect : public Graphic {
  public:
    enum class Mode {
        Burst,  ///< `play` throws `count` particles at once
        Glow,   ///< while playing, `rate` particles a second rise around the rectangle
    };

    ParticleEffect() { raycast_target = false; }

    Mode mode = Mode::Burst;
    /// Name of the sprite each particle is drawn with (a soft dot, a twinkle, a coin).
    std::string sprite;
    int count = 16;              ///< particles of a burst
    float rate = 6.f;            ///< particles a second of a glow
    float particle_life = 0.8f;  ///< seconds a particle lives
    Vec4 colour_start{1.f, 0.95f, 0.6f, 1.f};
    Vec4 colour_end{1.f, 0.8f, 0.3f, 0.f};
    float size_start = 40.f;  ///< canvas units
    float size_end = 8.f;
    float speed_min = 150.f;  ///< canvas units a second
    float speed_max = 400.f;
    float gravity = -400.f;  ///< canvas units a second squared (negative pulls down)
    float spin = 180.f;      ///< degrees a second, either way
    /// Share of the rectangle (from its middle) that glow particles start in.
    float spread = 0.5f;

    /// Starts the effect: a burst throws its particles, a glow starts sparkling.
    void play();
    /// Stops emitting; particles already out finish their flight.
    void stop();
    /// Stops and removes every particle at once.
    void clear();
    bool is_playing() const { return playing_; }

    struct Particle {
        Vec2 offset{0.f};  ///< from the rectangle's middle, canvas units
        Vec2 velocity{0.f};
        float age = 0.f, life = 1.f;
        float rotation = 0.f, spin = 0.f;
    };
    /// The particles out now.
    const std::vector<Particle>& particles() const { return particles_; }
    /// How a particle looks now: its size in canvas units and its colour.
    float size_of(const Particle& p) const;
    Vec4 colour_of(const Particle& p) const;

    void on_update() override;
    void on_disable() override;

  private:
    void emit(int n);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float glow_carry_ = 0.f;  // part of a particle a glow owes from earlier frames
    Random random_{0x5eed};
};

}  // namespace engine::ui
