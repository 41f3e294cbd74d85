/*
 * Chooses which of three arrangements of the merge panel the screen can show largest, then sizes
 * the frame and positions its parts. arrange() compares the shapes by frame_size and passes the
 * winner's size to the matching place function, which lays out the product grid first because
 * later positions use its size. frame_size and the place functions add up the same paddings and
 * gaps, so they must change together.
 */
#include "merge/merge_panel_layout.h"

#include <algorithm>

namespace farm {

using engine::Vec2;

Vec2 MergePanelLayout::products_size(int columns) const {
    int count = int(product_buttons.size());
    // Rounds up so that a part-filled last row counts: 8 buttons in 3 columns give (8 + 2) / 3 = 3
    // rows.
    int rows = columns > 0 ? (count + columns - 1) / columns : 0;
    return {product_pitch * float(columns), product_pitch * float(rows) + 20.f};
}

Vec2 MergePanelLayout::frame_size(Shape s) const {
    switch (s) {
        case Shape::Upright: {
            Vec2 p = products_size(product_columns);
            return {board_side + 2.f * pad, pad + title_height + gap + board_side + gap + p.y + gap + sell_height + pad};
        }
        case Shape::Wide: {
            Vec2 p = products_size(product_columns);
            // The height counts only the board, so the products and sell button beside it must
            // together be no taller than board_side.
            return {pad + board_side + 2.f * gap + p.x + pad, pad + title_height + gap + board_side + pad};
        }
        case Shape::Square: {
            Vec2 p = products_size(2);
            // The sell button sits under the board here, so the taller of that stack and the
            // product grid sets the height.
            float column = std::max(board_side + gap + sell_height, p.y);
            return {pad + board_side + gap + p.x + pad, pad + title_height + gap + column + pad};
        }
    }
    return {0.f, 0.f};
}

void MergePanelLayout::place_products(int columns) {
    int count = int(product_buttons.size());
    int rows = columns > 0 ? (count + columns - 1) / columns : 0;
    products->size_delta = products_size(columns);
    for (int i = 0; i < count; ++i) {
        engine::ui::UiRect* b = product_buttons[std::size_t(i)].get();
        if (!b) continue;
        int column = i % columns, row = i / columns;
        // Centres the grid on its parent: 4 columns stand at -1.5, -0.5, 0.5 and 1.5 pitches, and
        // row 0 is the top one.
        b->anchored_position = {(float(column) - float(columns - 1) * 0.5f) * product_pitch,
                                (float(rows - 1) * 0.5f - float(row)) * product_pitch};
    }
}

void MergePanelLayout::place_upright(Vec2 size) {
    place_products(product_columns);
    frame->anchored_position = {0.f, 0.f};
    float top = size.y * 0.5f - pad;
    title->anchored_position = {0.f, top - title_height * 0.5f};
    float y = top - title_height - gap - board_side * 0.5f;
    board->anchored_position = {0.f, y};
    float products_h = products->size_delta.y;
    // Steps from centre to centre: half the part above, the gap, then half the part below.
    y -= board_side * 0.5f + gap + products_h * 0.5f;
    products->anchored_position = {0.f, y};
    y -= products_h * 0.5f + gap + sell_height * 0.5f;
    sell->anchored_position = {0.f, y};
}

void MergePanelLayout::place_wide(Vec2 size) {
    place_products(product_columns);
    frame->anchored_position = {0.f, -wide_drop};
    float top = size.y * 0.5f - pad;
    title->anchored_position = {0.f, top - title_height * 0.5f};
    float board_y = top - title_height - gap - board_side * 0.5f;
    board->anchored_position = {-size.x * 0.5f + pad + board_side * 0.5f, board_y};
    Vec2 p = products->size_delta;
    float column_x = size.x * 0.5f - pad - p.x * 0.5f;
    // Products and sell button form one stack centred on the board's middle: heights 300 and 80
    // with a gap of 20 make 400, putting their centres at +50 and -160.
    float column = p.y + gap + sell_height;
    products->anchored_position = {column_x, board_y + column * 0.5f - p.y * 0.5f};
    sell->anchored_position = {column_x, board_y - column * 0.5f + sell_height * 0.5f};
}

void MergePanelLayout::place_square(Vec2 size) {
    place_products(2);
    frame->anchored_position = {0.f, 0.f};
    float top = size.y * 0.5f - pad;
    title->anchored_position = {0.f, top - title_height * 0.5f};
    float left_x = -size.x * 0.5f + pad + board_side * 0.5f;
    float board_y = top - title_height - gap - board_side * 0.5f;
    board->anchored_position = {left_x, board_y};
    sell->anchored_position = {left_x, board_y - board_side * 0.5f - gap - sell_height * 0.5f};
    Vec2 p = products->size_delta;
    products->anchored_position = {size.x * 0.5f - pad - p.x * 0.5f, top - title_height - gap - p.y * 0.5f};
}

void MergePanelLayout::arrange() {
    auto* f = frame.get();
    if (!f || !f->canvas() || !title || !board || !products || !sell) return;
    const Vec2 screen = f->canvas()->size_in_units();
    const Vec2 room = screen - 2.f * margin;
    // How large each arrangement can be drawn: the largest wins, the first of equals.
    auto fits = [&](Shape s) {
        Vec2 size = frame_size(s);
        // Lowering a centred frame costs twice the drop: 600 high and 10 down, it reaches 310
        // below the centre and needs 620 of room.
        float drop = s == Shape::Wide ? 2.f * wide_drop : 0.f;
        return std::min({1.f, room.x / size.x, room.y / (size.y + drop)});
    };
    Shape best = Shape::Upright;
    // A screen held upright keeps the stacked panel; a wide one the panel beside its column.
    const Shape order[] = {screen.x < screen.y ? Shape::Upright : Shape::Wide,
                           screen.x < screen.y ? Shape::Wide : Shape::Upright, Shape::Square};
    float best_fit = -1.f;
    // A later shape must beat the best by more than 0.001, so when all fit at full size (1) the
    // first in the order stays.
    for (Shape s : order)
        if (float k = fits(s); k > best_fit + 1e-3f) {
            best = s;
            best_fit = k;
        }
    // Sizes and positions depend on the shape, not on the screen, so an unchanged shape needs no
    // new layout; arranged_ lets the first call through even when the shape equals the initial
    // one.
    if (best == shape_ && arranged_) return;
    shape_ = best;
    arranged_ = true;
    const Vec2 size = frame_size(best);
    f->size_delta = size;
    if (best == Shape::Upright) place_upright(size);
    if (best == Shape::Wide) place_wide(size);
    if (best == Shape::Square) place_square(size);
}

}  // namespace farm
