#include "platform/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/motion.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
/// However far a pinch zooms out, the real camera never opens wider than this (degrees).
constexpr float kWidestEver = 110.f;

float tan_half(float degrees) { return std::tan(glm::radians(degrees) * 0.5f); }

/// The least distance to back away so that every point's offset across (x) fits between the
/// picture's edges `lo` and `hi` (in units of the picture's half width at one metre ahead, times
/// `t`), and the sideways shift nearest 0 that then holds them all. `xs` and `zs` are the points
/// across and ahead in the rig's frame.
struct Fit {
    float back = 0.f;
    float shift = 0.f;              ///< the shift nearest 0
    float least = 0.f, most = 0.f;  ///< the range of shifts that hold them all
};

/// One axis of a shot: what the points ask of the distance is gathered as they are seen, and
/// the shifts are worked out only at the distance finally chosen (both axes must agree on it
/// first). The points are kept by the caller: `xs` across, `zs` ahead.
class AxisFit {
  public:
    AxisFit(const std::vector<float>& xs, const std::vector<float>& zs, float t, float lo, float hi)
        : xs_(xs), zs_(zs), t_(t), lo_(lo), hi_(hi) {}
    /// A point at (x, z) with the camera shifted by s and backed away by d sits at
    /// (x - s) / (z + d) / t in the picture; it must lie in [lo, hi].
    void take(float x, float z) {
        a_ = std::max(a_, x - hi_ * t_ * z);
        b_ = std::min(b_, x - lo_ * t_ * z);
    }
    bool open() const { return !xs_.empty() && hi_ > lo_; }
    /// The least distance that holds every point, and at least `at_least`.
    float back(float at_least) const {
        return open() ? std::max(at_least, (a_ - b_) / ((hi_ - lo_) * t_)) : at_least;
    }
    /// The shifts at a distance no less than `back(...)` asks for.
    Fit at(float back) const {
        Fit f;
        f.back = back;
        if (!open()) return f;
        float s_lo = -kInf, s_hi = kInf;
        for (std::size_t i = 0; i < xs_.size(); ++i) {
            s_lo = std::max(s_lo, xs_[i] - hi_ * t_ * (zs_[i] + back));
            s_hi = std::min(s_hi, xs_[i] - lo_ * t_ * (zs_[i] + back));
        }
        f.least = s_lo;
        f.most = std::max(s_lo, s_hi);
        f.shift = std::clamp(0.f, f.least, f.most);
        return f;
    }

  private:
    const std::vector<float>& xs_;
    const std::vector<float>& zs_;
    float t_, lo_, hi_;
    float a_ = -kInf, b_ = kInf;
};

}  // namespace

namespace {

/// The shot of `view` with the camera tilted by `tilt` against the rig; its offset is in the
/// rig's frame.
FramedShot shoot(const Framing& framing, const FramedView& view, float aspect, Quat tilt) {
    FramedShot shot;
    shot.tilt = tilt;
    const float rest = tan_half(framing.resting_field_of_view);
    // A narrower screen keeps the picture's width: the height it would need, up to the widest
    // lens; the rest is made up by backing away along the line of sight.
    float wanted = aspect < framing.reference_aspect ? rest * framing.reference_aspect / aspect : rest;
    float t = std::min(wanted, tan_half(framing.widest_field_of_view));
    shot.tan_half_fov = t;
    const Quat look = view.rig_rotation * tilt;
    const Vec3 forward = look * kForward;
    float focus = forward.y < -1e-3f ? view.rig_position.y / -forward.y : 0.f;
    float keep_width = (wanted / t - 1.f) * focus;

    // The subjects as the tilted camera sees them from the rig, read in one pass.
    const std::size_t n = view.keep_in_sight.size();
    std::vector<float> xs(n), ys(n), zs(n);
    const Vec4& m = view.margins;
    // Across, the picture spans [-1, 1] times t·aspect at one metre ahead; up, [-1, 1] times t.
    AxisFit across(xs, zs, t * aspect, -1.f + 2.f * m.x, 1.f - 2.f * m.z);
    AxisFit up(ys, zs, t, -1.f + 2.f * m.y, 1.f - 2.f * m.w);
    // Every subject stays at least a metre ahead of the camera.
    float least = std::max(keep_width, 0.f);
    const Quat to_local = glm::inverse(look);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 l = to_local * (view.keep_in_sight[i] - view.rig_position);
        xs[i] = l.x;
        ys[i] = l.y;
        zs[i] = l.z;
        least = std::max(least, 1.f - l.z);
        across.take(l.x, l.z);
        up.take(l.y, l.z);
    }
    float back = std::max(across.back(least), up.back(least));
    // At the larger of the two distances each axis has room to shift. A camera that stands
    // where it was authored stays there; one that has to back away centres its subjects, so
    // a tall screen does not leave them against one edge.
    Fit x = across.at(back), y = up.at(back);
    float centring = std::clamp(back / 5.f, 0.f, 1.f);
    auto shift = [&](const Fit& f) { return glm::mix(f.shift, (f.least + f.most) * 0.5f, centring); };
    shot.offset = tilt * Vec3(shift(x), shift(y), -back);
    shot.back = back;
    return shot;
}

}  // namespace

FramedShot frame_view(const Framing& framing, const FramedView& view, float aspect) {
    if (framing.reference_aspect <= 0.f || aspect <= 0.f) {
        FramedShot none;
        none.tan_half_fov = tan_half(framing.resting_field_of_view);
        return none;
    }
    // A camera that has to back away (a narrow screen, as a rule) looks down as steeply as it
    // may without standing farther off: the height to spare then shows ground, not sky.
    FramedShot level = shoot(framing, view, aspect, identity_rotation());
    if (level.back <= 0.05f) return level;
    // The steepest whole degree that does not stand farther off: tried from the steepest down,
    // the first that holds is the one.
    int steepest = 0;
    for (float tilt = 1.f; tilt <= framing.steepest_tilt + 1e-3f; tilt += 1.f) ++steepest;
    for (int degree = steepest; degree >= 1; --degree) {
        FramedShot s = shoot(framing, view, aspect, angle_axis(static_cast<float>(degree), kRight));
        if (s.back <= level.back + 0.05f) return s;
    }
    return level;
}

void VirtualCamera::on_start() {
    if (!target) target = object().get_in_children<Camera>(true);
    // The camera starts where the lens is, not easing in from its own default.
    if (Camera* cam = target.get()) {
        cam->field_of_view = framed_field_of_view();
        if (&cam->object() != &object()) {
            cam->transform().local_position = framed_offset();
            cam->transform().local_rotation = framed_tilt();
        }
    }
}

const std::vector<FramedShot>& VirtualCamera::shots() const {
    const Engine& e = engine();
    float aspect = e.screen_height > 0 ? float(e.screen_width) / float(e.screen_height) : 1.f;
    if (aspect != shots_aspect_ || shots_.size() != framing.views.size()) {
        shots_.clear();
        for (const FramedView& v : framing.views) shots_.push_back(frame_view(framing, v, aspect));
        shots_aspect_ = aspect;
    }
    return shots_;
}

std::pair<std::size_t, float> VirtualCamera::between() const {
    const std::vector<FramedView>& views = framing.views;
    if (views.size() < 2) return {0, 0.f};
    // The nearest point of the path through the views, as a leg and a share along it.
    Vec3 p = transform().position();
    std::pair<std::size_t, float> best{0, 0.f};
    float best_d = kInf;
    for (std::size_t i = 0; i + 1 < views.size(); ++i) {
        Vec3 a = views[i].rig_position, ab = views[i + 1].rig_position - a;
        float len2 = glm::dot(ab, ab);
        float u = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
        float d = glm::length(p - (a + ab * u));
        if (d < best_d) {
            best_d = d;
            best = {i, u};
        }
    }
    return best;
}

float VirtualCamera::framed_field_of_view() const {
    if (framing.reference_aspect <= 0.f) return lens.field_of_view;
    float rest = tan_half(framing.resting_field_of_view);
    float t = rest;
    if (held) {
        t = held->tan_half_fov;
    } else if (framing.views.empty()) {
        const Engine& e = engine();
        float aspect = e.screen_height > 0 ? float(e.screen_width) / float(e.screen_height) : 1.f;
        t = frame_view(framing, FramedView{}, aspect).tan_half_fov;
    } else {
        t = resting_shot().tan_half_fov;
    }
    // A zoom narrows or widens the picture by the same share as the lens's own change.
    float scaled = rest > 0.f ? t * tan_half(lens.field_of_view) / rest : t;
    return std::min(glm::degrees(2.f * std::atan(scaled)), kWidestEver);
}

FramedShot VirtualCamera::resting_shot() const {
    auto [i, u] = between();
    const auto& s = shots();
    if (i + 1 >= s.size()) return s[i];
    const FramedShot &a = s[i], &b = s[i + 1];
    FramedShot mixed;
    mixed.offset = glm::mix(a.offset, b.offset, u);
    mixed.tilt = glm::slerp(a.tilt, b.tilt, u);
    mixed.tan_half_fov = glm::mix(a.tan_half_fov, b.tan_half_fov, u);
    mixed.back = glm::mix(a.back, b.back, u);
    return mixed;
}

Quat VirtualCamera::framed_tilt() const { return framed_shot().tilt; }

Vec3 VirtualCamera::framed_offset() const { return framed_shot().offset; }

FramedShot VirtualCamera::framed_shot() const {
    if (held) return *held;
    if (framing.reference_aspect > 0.f && !framing.views.empty()) return resting_shot();
    // No framing: the camera hangs as placed, with the resting lens.
    FramedShot now;
    now.tan_half_fov = tan_half(framing.resting_field_of_view);
    return now;
}

void VirtualCamera::on_late_update() {
    Camera* cam = target.get();
    if (!cam) return;
    if (&cam->object() != &object()) {
        const FramedShot shot = framed_shot();
        cam->transform().local_position = shot.offset;
        cam->transform().local_rotation = shot.tilt;
    }
    const float goal = framed_field_of_view();
    // Real time: a zoom should settle at the same pace whatever the game clock does.
    float dt = clock().unscaled_delta;
    // With reduced motion a change of lens is a cut too.
    if (damping <= 0.f || dt <= 0.f || reduced_motion()) {
        cam->field_of_view = goal;
        return;
    }
    float keep = std::exp(-dt / damping);
    cam->field_of_view = goal + (cam->field_of_view - goal) * keep;
    if (std::abs(cam->field_of_view - goal) < 1e-3f) cam->field_of_view = goal;
}

VirtualCamera* VirtualCamera::find_on(const SceneObject& object) {
    return object.get_in_children<VirtualCamera>(true);
}

}  // namespace engine
