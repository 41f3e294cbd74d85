/*
 * Adds up the farm's per-kind counts; the sums saturate, so very large counts cannot wrap round to
 * a negative total.
 */
#include "core/farm_state.h"

#include "platform/math.h"

namespace farm {

namespace {
int saturating_sum(const PerKind<int>& values) {
    int n = 0;
    for (int v : values) n = engine::saturating_add(n, v);
    return n;
}
}  // namespace

int FarmState::total_animals() const {
    return saturating_sum(count);
}
int FarmState::total_products() const {
    return saturating_sum(res);
}

}  // namespace farm
