#include "input/screen_tap_target.h"

#include <algorithm>
#include <tuple>

#include "platform/engine.h"

namespace farm {

namespace {

constexpr float kFingerPoints = 44.f;
constexpr float kPhoneWidth = 390.f;
/// A bold digit is about 0.7 em wide; the guess errs a little wide so the box holds the text.
constexpr float kGuessedGlyphWidth = 0.75f;

void take_in(std::optional<ScreenBox>& box, engine::Vec2 p) {
    if (!box) {
        box = ScreenBox{p, p};
        return;
    }
    box->lo = glm::min(box->lo, p);
    box->hi = glm::max(box->hi, p);
}

float guessed_width(std::string_view text) {
    float glyphs = 0.f;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) glyphs += 1.f;  // count code points, not bytes
    return glyphs * kGuessedGlyphWidth;
}

}  // namespace

float least_press_side(int width, int height) {
    return kFingerPoints * std::max(1.f, float(std::min(width, height)) / kPhoneWidth);
}

ScreenBox grown_to(ScreenBox box, float side) {
    engine::Vec2 mid = (box.lo + box.hi) * 0.5f;
    engine::Vec2 half = glm::max(box.size() * 0.5f, engine::Vec2(side * 0.5f));
    return {mid - half, mid + half};
}

std::optional<ScreenBox> ScreenTapTarget::text_box(const engine::ui::WorldText& t,
                                                   const engine::Camera& camera) const {
    if (t.text.empty() || !t.is_active_and_enabled()) return std::nullopt;
    // Where the text is drawn: it faces the camera, shifted along the camera's right and up.
    const engine::Transform& eye = camera.transform();
    const engine::Vec3 right = eye.right(), up = eye.up();
    const float scale = t.transform().lossy_scale().y;
    const float size = t.height * scale;
    const engine::Vec3 anchor =
        t.transform().position() + (right * t.facing_offset.x + up * t.facing_offset.y) * scale;
    const float width = (text_width ? text_width(t.text) : guessed_width(t.text)) * size;
    const float left = t.align == engine::ui::TextAlign::Left    ? 0.f
                       : t.align == engine::ui::TextAlign::Right ? -width
                                                                 : -width * 0.5f;
    std::optional<ScreenBox> box;
    for (float x : {left, left + width})
        for (float y : {-0.5f * size, 0.5f * size})
            if (auto p = camera.world_to_screen(anchor + right * x + up * y)) take_in(box, *p);
    return box;
}

std::vector<ScreenBox> ScreenTapTarget::text_boxes(const engine::Camera& camera) const {
    std::vector<ScreenBox> out;
    for (const auto& t : texts)
        if (auto b = t ? text_box(*t, camera) : std::nullopt) out.push_back(*b);
    return out;
}

std::vector<ScreenBox> ScreenTapTarget::picture_boxes(const engine::Camera& camera) const {
    std::vector<ScreenBox> out;
    const engine::Transform& eye = camera.transform();
    const engine::Vec3 right = eye.right(), up = eye.up();
    for (const auto& picture : pictures) {
        if (!picture || !picture->is_active_and_enabled() || !picture->billboard) continue;
        // Drawn as the renderer draws a billboard: centred on its shifted anchor, at its scale.
        const engine::Vec3 scale = picture->transform().lossy_scale();
        const engine::Vec3 centre = picture->transform().position() +
                                    (right * picture->facing_offset.x + up * picture->facing_offset.y) * scale.y;
        const engine::Vec2 half = picture->size * engine::Vec2(scale.x, scale.y) * 0.5f;
        std::optional<ScreenBox> box;
        for (float x : {-half.x, half.x})
            for (float y : {-half.y, half.y})
                if (auto p = camera.world_to_screen(centre + right * x + up * y)) take_in(box, *p);
        if (box) out.push_back(*box);
    }
    return out;
}

std::vector<ScreenBox> ScreenTapTarget::drawn_part_boxes(const engine::Camera& camera) const {
    std::vector<ScreenBox> out = text_boxes(camera);
    for (const ScreenBox& b : picture_boxes(camera)) out.push_back(b);
    return out;
}

std::optional<ScreenBox> ScreenTapTarget::drawn_box(const engine::Camera& camera) const {
    std::optional<ScreenBox> box;
    for (engine::Vec3 c : corners)
        if (auto p = camera.world_to_screen(transform().transform_point(c))) take_in(box, *p);
    for (const ScreenBox& b : text_boxes(camera)) {
        take_in(box, b.lo);
        take_in(box, b.hi);
    }
    return box;
}

std::optional<ScreenBox> ScreenTapTarget::press_box(const engine::Camera& camera) const {
    auto box = drawn_box(camera);
    if (!box) return std::nullopt;
    const engine::Engine& e = scene().engine();
    return grown_to(*box, least_press_side(e.screen_width, e.screen_height));
}

float ScreenTapTarget::distance_from(const engine::Camera& camera) const {
    return glm::distance(transform().position(), camera.transform().position());
}

bool ScreenTapTarget::shows_at(const engine::Camera& camera, engine::Vec2 p) const {
    for (const ScreenBox& b : drawn_part_boxes(camera))
        if (b.holds(p)) return true;
    // The corners, walked round the board (they are listed row by row), make a convex outline.
    if (corners.size() != 4) return false;
    const std::size_t order[] = {0, 1, 3, 2};
    engine::Vec2 at[4];
    for (int i = 0; i < 4; ++i) {
        auto q = camera.world_to_screen(transform().transform_point(corners[order[i]]));
        if (!q) return false;
        at[i] = *q;
    }
    int left = 0, right = 0;
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 edge = at[(i + 1) % 4] - at[i], to = p - at[i];
        const float side = edge.x * to.y - edge.y * to.x;
        left += side >= 0.f;
        right += side <= 0.f;
    }
    return left == 4 || right == 4;
}

ScreenTapTarget* pick_screen_target(const engine::Scene& scene, const engine::Camera& camera,
                                    engine::Vec2 p) {
    ScreenTapTarget* best = nullptr;
    std::tuple<bool, float> best_rank{};
    for (ScreenTapTarget* t : scene.find_all<ScreenTapTarget>(false)) {
        if (!t->is_active_and_enabled()) continue;
        // A press on what is drawn of the target (its picture too, which may stand beyond the
        // thumb's box round the board and texts), or within that box.
        const bool on_it = t->shows_at(camera, p);
        auto box = t->press_box(camera);
        if (!on_it && (!box || !box->holds(p))) continue;
        // Lower ranks first: a press on what is drawn of a target, then the nearer.
        std::tuple<bool, float> rank{!on_it, t->distance_from(camera)};
        if (!best || rank < best_rank) {
            best = t;
            best_rank = rank;
        }
    }
    return best;
}

}  // namespace farm
