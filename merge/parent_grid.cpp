/*
 * Turns an occupied cell's collider off when the pointer goes down and on again at release.
 */
#include "merge/parent_grid.h"

#include "platform/engine.h"

namespace farm {

void ParentGrid::on_start() {
    if (!box) box = object().get<engine::Collider>();
}

void ParentGrid::on_update() {
    if (!IsActive) return;
    const engine::InputState& in = engine().input;
    // The release is handled second, so a tap within one frame leaves the box on.
    if (in.pointer_went_down()) CheckChild();
    if (in.pointer_went_up()) BoxOn();
}

void ParentGrid::BoxOn() {
    if (box) box->set_enabled(true);
}

void ParentGrid::BoxOff() {
    if (box) box->set_enabled(false);
}

void ParentGrid::CheckChild() {
    if (is_free())
        BoxOn();
    else
        BoxOff();
}

bool ParentGrid::is_free() const {
    // A child already awaiting destruction no longer occupies the cell.
    for (const engine::Transform* child : transform().children())
        if (!child->object().destroy_pending()) return false;
    return true;
}

}  // namespace farm
