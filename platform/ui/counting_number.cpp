#include "platform/ui/counting_number.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/motion.h"

namespace engine::ui {

// The count is a cubic from the number on show to the target that comes to rest on the target.
// From rest it is an ease-out: it starts at three times the average pace, so the figure moves at
// once and settles gently. A change during a count keeps the speed the figure already had, held
// between the average pace and three times it: inside that range the cubic never turns back nor
// passes the target, so the figure only ever moves towards the new value, and it never stalls
// at the start. The figure on show is rounded towards the target, so even a change of one shows
// in the first frame.

void CountingNumber::count_to(int value) {
    if (!has_value_) {
        has_value_ = true;
        target_ = value;
        from_ = value;
        write();
        return;
    }
    if (value == target_ && counting_) return;
    const double now = counting_ ? value_at(age_) : static_cast<double>(target_);
    const double speed = counting_ ? speed_at(age_) : 0.0;
    target_ = value;
    from_ = now;
    const double distance = static_cast<double>(value) - now;
    const double pace = seconds > 0.f ? distance / seconds : 0.0;
    // The starting speed as a share of the average pace.
    const double share = !counting_ ? 3.0 : pace != 0.0 ? std::clamp(speed / pace, 1.0, 3.0) : 0.0;
    from_speed_ = share * pace;
    age_ = 0.0;
    // With reduced motion the figure shows its new value at once.
    counting_ = distance != 0.0 && seconds > 0.f && !reduced_motion();
    if (!counting_) from_ = value;
    write();
}

double CountingNumber::value_at(double age) const {
    const double T = seconds;
    const double u = std::clamp(age / T, 0.0, 1.0);
    const double d = static_cast<double>(target_) - from_;
    const double smooth = u * u * (3.0 - 2.0 * u);   // eases from the start to the target
    const double launch = u * (1.0 - u) * (1.0 - u);  // carries the starting speed, then fades
    return from_ + d * smooth + from_speed_ * T * launch;
}

double CountingNumber::speed_at(double age) const {
    const double T = seconds;
    const double u = std::clamp(age / T, 0.0, 1.0);
    const double d = static_cast<double>(target_) - from_;
    return d * 6.0 * u * (1.0 - u) / T + from_speed_ * (1.0 - u) * (1.0 - 3.0 * u);
}

int CountingNumber::shown() const {
    if (!counting_) return target_;
    const double v = value_at(age_);
    const double rounded = static_cast<double>(target_) > from_ ? std::ceil(v - 1e-9) : std::floor(v + 1e-9);
    return static_cast<int>(rounded);
}

void CountingNumber::advance(float dt) {
    if (counting_) {
        age_ += std::max(0.f, dt);
        if (age_ >= seconds) {
            counting_ = false;
            from_ = target_;
        }
    }
    write();
}

void CountingNumber::on_late_update() { advance(clock().unscaled_delta); }

void CountingNumber::write() const {
    if (!text || !has_value_) return;
    std::string s = std::to_string(shown());
    if (text->text != s) text->text = std::move(s);
}

}  // namespace engine::ui
