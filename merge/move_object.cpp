#include "merge/move_object.h"

#include "platform/engine.h"

namespace farm {

void MoveObject::on_begin_drag(const engine::ui::PointerEventData&) {
    onStartDrag.raise();
}

void MoveObject::on_drag(const engine::ui::PointerEventData& data) {
    if (CanMove) SetDraggedPosition(data);
}

void MoveObject::on_end_drag(const engine::ui::PointerEventData& data) {
    // The pointer may have moved in the very frame it let go: the object goes there first, so the
    // drop is decided where the player let go.
    canceled_ = engine().input.pointer_canceled();
    if (CanMove && !canceled_) SetDraggedPosition(data);
    onEndDrag.raise();
    canceled_ = false;
}

void MoveObject::SetDraggedPosition(const engine::ui::PointerEventData& data) {
    // Over an element without a rectangle, or over none, the previous plane stays in use.
    if (data.pointer_enter)
        if (auto* rect = data.pointer_enter->get<engine::ui::UiRect>()) m_DraggingPlane = rect;
    auto* plane = m_DraggingPlane.get();
    auto* self = object().get<engine::ui::UiRect>();
    if (!plane || !self) return;
    if (auto at = engine::ui::screen_point_to_plane(*plane, data.position, data.press_camera))
        self->set_position(*at);
}

}  // namespace farm
