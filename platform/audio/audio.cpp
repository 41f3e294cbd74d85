#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::size_t frames, std::function<std::vector<std::int16_t>()> make)
    : name_(std::move(name)), frames_(frames), make_(std::move(make)) {}

const std::vector<std::int16_t>& AudioClip::samples() const {
    std::call_once(made_, [this] {
        if (make_) samples_ = make_();
        samples_.resize(frames_ * 2, 0);
    });
    return samples_;
}

ClipRef make_clip(std::string name, double seconds, std::function<std::vector<std::int16_t>()> make) {
    auto frames = static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * AudioClip::kRate));
    return std::make_shared<const AudioClip>(std::move(name), frames, std::move(make));
}

Loudness loudness(const OutputPlacement& o, const ListenerPose& l) {
    float blend = std::clamp(o.spatial_blend, 0.f, 1.f);
    float volume = std::clamp(o.volume, 0.f, 1.f);
    if (blend <= 0.f) return {volume, 0.f};
    Vec3 to = o.position - l.position;
    float d = glm::length(to);
    float near = std::max(0.f, o.min_distance), far = std::max(near + 0.01f, o.max_distance);
    // A straight fade from full volume at the near distance to nothing at the far one.
    float fade = std::clamp((far - d) / (far - near), 0.f, 1.f);
    Loudness out;
    out.gain = volume * ((1.f - blend) + blend * fade);
    // Pan by which side of the listener the sound is on (a sound right below it is in the
    // middle), never hard to one ear.
    Vec3 right = l.rotation * kRight;
    right.y = 0.f;
    if (d > 1e-3f && glm::length(right) > 1e-3f)
        out.pan = blend * 0.7f * std::clamp(glm::dot(to / d, glm::normalize(right)), -1.f, 1.f);
    return out;
}

}  // namespace engine
