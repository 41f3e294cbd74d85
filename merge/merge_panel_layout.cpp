#include "merge/merge_panel_layout.h"

namespace farm {

void MergePanelLayout::arrange() {
    auto* f = frame.get();
    if (!f || !f->canvas() || !title || !board || !products || !sell) return;
    engine::Vec2 screen = f->canvas()->size_in_units();
    bool upright = screen.x < screen.y * 1.15f;
    if (upright == upright_ && arranged_) return;
    upright_ = upright;
    arranged_ = true;
    if (upright) {
        float h = pad + title_height + gap + board_side + gap + products_size.y + gap + sell_size.y + pad;
        f->size_delta = {board_side + 2.f * pad, h};
        f->anchored_position = {0.f, 0.f};
        float top = h * 0.5f - pad;
        title->anchored_position = {0.f, top - title_height * 0.5f};
        float y = top - title_height - gap - board_side * 0.5f;
        board->anchored_position = {0.f, y};
        y -= board_side * 0.5f + gap + products_size.y * 0.5f;
        products->anchored_position = {0.f, y};
        y -= products_size.y * 0.5f + gap + sell_size.y * 0.5f;
        sell->anchored_position = {0.f, y};
    } else {
        float w = pad + board_side + 2.f * gap + products_size.x + pad;
        float h = pad + title_height + gap + board_side + pad;
        f->size_delta = {w, h};
        f->anchored_position = {0.f, -wide_drop};
        float top = h * 0.5f - pad;
        title->anchored_position = {0.f, top - title_height * 0.5f};
        float board_y = top - title_height - gap - board_side * 0.5f;
        board->anchored_position = {-w * 0.5f + pad + board_side * 0.5f, board_y};
        float column_x = w * 0.5f - pad - products_size.x * 0.5f;
        float column = products_size.y + gap + sell_size.y;
        products->anchored_position = {column_x, board_y + column * 0.5f - products_size.y * 0.5f};
        sell->anchored_position = {column_x, board_y - column * 0.5f + sell_size.y * 0.5f};
    }
}

}  // namespace farm
