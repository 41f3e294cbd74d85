/*
 * Plays one state's clip at a time and moves between states by conditions tested on each update.
 * on_update takes at most one transition, advances the current state's clock, writes the sampled
 * tracks into their transforms, and then reports the end of a non-looping clip. The state name,
 * its time and the ended flag belong together: play resets all three, and transitions read the
 * flag as the previous update left it.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 VectorKeys::sample(float t) const {
    if (keys.empty()) return Vec3(0.f);
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].first) continue;
        const auto& [t0, a] = keys[i - 1];
        const auto& [t1, b] = keys[i];
        float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.f;
        // With keys at 1 s and 3 s, t = 1.5 gives u = 0.25, which easing turns into 0.0625 * 2.5 =
        // 0.15625.
        if (smooth) u = u * u * (3.f - 2.f * u);
        return a + (b - a) * u;
    }
    return keys.back().second;
}

void Animator::add_state(const std::string& name, AnimationClip clip) {
    states_[name] = State{std::move(clip)};
    if (current_.empty()) {
        current_ = name;
        time_ = 0.f;
        ended_ = false;
    }
}

void Animator::play(const std::string& state) {
    if (!states_.count(state)) return;
    current_ = state;
    time_ = 0.f;
    ended_ = false;
    // The first pose is applied at once, so the transforms don't keep the old state's pose until
    // the next update.
    apply(states_.at(state), 0.f);
}

bool Animator::consume_trigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

void Animator::apply(const State& s, float t) {
    for (const VectorKeys& k : s.clip.tracks) {
        Transform* tr = k.target.get();
        if (!tr || k.keys.empty()) continue;
        Vec3 v = k.sample(t);
        switch (k.property) {
            case VectorKeys::Property::Position: tr->local_position = v; break;
            case VectorKeys::Property::Rotation: tr->local_rotation = euler_degrees(v.x, v.y, v.z); break;
            case VectorKeys::Property::Scale: tr->local_scale = v; break;
        }
    }
    for (const auto& curve : s.clip.curves)
        if (curve) curve(t);
}

void Animator::on_update() {
    if (states_.empty()) return;
    // Take the first transition whose condition holds.
    for (const Transition& tr : transitions_) {
        if (!tr.from.empty() && tr.from != current_) continue;
        if (tr.to == current_ && tr.from.empty() && tr.trigger.empty()) continue;
        if (tr.after_end && !ended_) continue;
        // A trigger may restart the state already playing; the other two cases need a different
        // target, or a lasting condition would restart it on every update.
        bool go = false;
        if (!tr.trigger.empty())
            go = trigger_pending(tr.trigger);
        else if (!tr.bool_name.empty())
            go = get_bool(tr.bool_name) == tr.bool_value && tr.to != current_;
        else
            go = ended_ && tr.to != current_;
        if (!go) continue;
        // Consumed only after every test has passed, so a trigger blocked by `from` or `after_end`
        // stays pending.
        if (!tr.trigger.empty()) consume_trigger(tr.trigger);
        play(tr.to);
        break;
    }
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    const AnimationClip& clip = it->second.clip;
    time_ += clock().delta;
    float t = time_;
    if (clip.loop && clip.duration > 0.f) {
        // Only the sampling time wraps: with a duration of 2, time_ = 5 samples at 1 while
        // state_time() reports 5.
        t = std::fmod(time_, clip.duration);
    } else if (time_ >= clip.duration) {
        t = clip.duration;
    }
    apply(it->second, t);
    if (!clip.loop && !ended_ && time_ >= clip.duration) {
        // Set before the callback, so an on_end that calls play leaves the flag cleared for the
        // new state.
        ended_ = true;
        if (clip.on_end) clip.on_end();
    }
}

}  // namespace engine
