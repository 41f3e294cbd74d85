/*
 * Turns interface items into textured quads on the CPU, then draws them in order with few GL
 * calls. Each frame, `run` first collects: items append their quads to one shared list, and
 * `add_run` either extends the last run or starts a new one. The quads are then uploaded together
 * and each run draws its own slice of them. Nested masks are counted in the stencil, so collecting
 * also notes whether the stencil is needed and how many masks are open. A separate search finds an
 * item that hides everything before it.
 */
#include "platform/render/interface_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/quad_geometry.h"
#include "platform/render/shaders.inc"

namespace engine {

namespace {

/// Corners of an item's rectangles, turned by its rotation about its centre.
struct ItemFrame {
    Vec2 centre;
    float ca = 1.f, sa = 0.f;
    bool turned = false;

    // The angle is in degrees and turns counter-clockwise on screen, since y points up in this
    // pass.
    explicit ItemFrame(const UiItem& it)
        : centre(it.position + it.size * 0.5f),
          ca(std::cos(glm::radians(it.rotation))),
          sa(std::sin(glm::radians(it.rotation))),
          turned(it.rotation != 0.f) {}
    Vec3 at(float x, float y) const {
        Vec2 d = Vec2(x, y) - centre;
        // At 90 degrees a corner 10 to the right of the centre, (10, 0), becomes (0, 10), straight
        // above it.
        if (turned) d = Vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
        return Vec3(centre + d, 0.f);
    }
};

}  // namespace

// Scans to the end instead of stopping at the first match, so the last one wins. `index` is left
// untouched when nothing matches.
bool find_backdrop(const std::vector<UiItem>& ui, int width, int height, std::size_t* index) {
    bool found = false;
    int open = 0;
    for (std::size_t i = 0; i < ui.size(); ++i) {
        const UiItem& it = ui[i];
        if (it.kind == UiItem::Kind::MaskBegin) ++open;
        // An end without a begin is ignored; a negative count would rule out all later items up to
        // the next begin.
        if (it.kind == UiItem::Kind::MaskEnd) open = std::max(0, open - 1);
        // A plain rectangle: no picture to sample, nothing turned, cut or greyed.
        const bool plain = it.kind == UiItem::Kind::Bitmap && it.sprite == 0 && it.colour.w >= 1.f &&
                           it.rotation == 0.f && it.fill >= 1.f && it.grey <= 0.f && it.mask_level == 0;
        // It covers every pixel's centre (layouts leave a rounding's width short of the edge).
        const bool covers = it.position.x < 0.5f && it.position.y < 0.5f &&
                            it.position.x + it.size.x > float(width) - 0.5f &&
                            it.position.y + it.size.y > float(height) - 0.5f;
        if (open == 0 && plain && covers) {
            *index = i;
            found = true;
        }
    }
    return found;
}

// Releasing a program that was never built does nothing, so a pass whose build stopped part way
// can be destroyed too.
InterfacePass::~InterfacePass() {
    pictures_.release();
    text_.release();
    both_.release();
    masks_.release();
}

// One pair of sources gives all four programs, told apart by a define placed after the header,
// which must therefore end with a newline. Building stops at the first failure, so `error`
// describes that one.
bool InterfacePass::build(const std::string& header, std::string* error) {
    return gl::link(pictures_, header, shaders::kQuadVertex, shaders::kQuadFragment, error) &&
           gl::link(text_, header + "#define TEXT 1\n", shaders::kQuadVertex, shaders::kQuadFragment, error) &&
           gl::link(both_, header + "#define PICTURES_AND_TEXT 1\n", shaders::kQuadVertex, shaders::kQuadFragment,
                    error) &&
           gl::link(masks_, header + "#define MASK 1\n", shaders::kQuadVertex, shaders::kQuadFragment, error);
}

void InterfacePass::run(FrameContext& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, f.output);
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    collect(f);
    // Without masks the stencil decides nothing: it is neither cleared nor tested.
    if (masked_) {
        glClearStencil(0);
        // glClear obeys the stencil write mask, so all eight bits are opened before clearing.
        glStencilMask(0xFF);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    if (!runs_.empty()) draw_runs(f);
}

// Takes the quads pushed since `first` (four vertices each) as one run; an item that pushed none
// leaves no run. Only the last run can grow, which keeps the drawing order and each run's quads
// contiguous.
void InterfacePass::add_run(GLuint tex, int level, int op, std::size_t first, Shading shading) {
    std::size_t count = quads_.size() / 4 - first;
    if (!count) return;
    if (op != 0 || level != 0) masked_ = true;
    Run* last = runs_.empty() ? nullptr : &runs_.back();
    // Pictures and text from one texture (a font in the sprite sheet) stay one call, with the
    // program of both.
    if (last && (op == 0 || op == 2) && last->mask_op == op && last->texture == tex && last->mask_level == level) {
        last->count += count;
        if (last->shading != shading) last->shading = kBoth;
    } else
        runs_.push_back({tex, level, op, first, count, shading});
}

void InterfacePass::collect(const FrameContext& f) {
    runs_.clear();
    quads_.clear();
    open_masks_ = 0;
    masked_ = false;
    const Sprite* white_patch = f.assets->sprite(f.assets->find_sprite(kWhiteSprite));
    const std::vector<UiItem>& ui = f.frame->ui;
    for (std::size_t i = f.first_ui; i < ui.size(); ++i) {
        if (ui[i].kind == UiItem::Kind::Text)
            add_text(f, ui[i]);
        else
            add_picture(f, ui[i], white_patch);
    }
}

void InterfacePass::add_text(const FrameContext& f, const UiItem& it) {
    const Font* font = f.assets->font(it.font);
    if (!font || it.text.empty()) return;
    const std::size_t first = quads_.size() / 4;
    const ItemFrame frame(it);
    float size = it.font_size;
    auto lines = font->wrap(it.text, size, it.wrap ? it.size.x : 0.f);
    float lh = font->line_height(size);
    // Height from the top of the first line to the bottom of the last. For two lines with line
    // height 20, ascent 15 and descent -5 it is 40; centred in a box from y 100 to 160, the first
    // baseline is 100 + (60 + 40) / 2 - 15 = 135, and the text spans 110 to 150.
    float block = lh * float(lines.size() - 1) + font->ascent(size) - font->descent(size);
    float top;  // baseline of the first line
    if (it.valign == VAlign::Top)
        top = it.position.y + it.size.y - font->ascent(size);
    else if (it.valign == VAlign::Bottom)
        top = it.position.y + block - font->ascent(size);
    else
        top = it.position.y + (it.size.y + block) * 0.5f - font->ascent(size);
    float k = size / font->base_size();
    // Converts the outline from screen pixels to a fraction of the font's spread, capped at 0.45.
    // An outline of 2 at half the base size, with a spread of 8, gives 2 / 0.5 * 0.5 / 8 = 0.25.
    float ow = it.outline > 0.f ? std::min(0.45f, it.outline / k * 0.5f / font->spread()) : 0.f;
    // Pushes the quads of all lines once, moved by `offset`. The whole-pixel rounding comes before
    // the offset, so a fractional shadow offset is kept.
    auto emit = [&](Vec2 offset, Vec4 colour, Vec4 outline, float soft) {
        for (std::size_t li = 0; li < lines.size(); ++li) {
            glyphs_.clear();
            float w = font->layout_line(lines[li], size, glyphs_);
            // Each line is aligned by its own width, not by that of the widest line.
            float x0 = it.align == HAlign::Left     ? it.position.x
                       : it.align == HAlign::Centre ? it.position.x + (it.size.x - w) * 0.5f
                                                    : it.position.x + it.size.x - w;
            // Whole pixels for the pen keep small text sharp.
            Vec2 pen = glm::floor(Vec2(x0, top - float(li) * lh) + 0.5f) + offset;
            for (const GlyphQuad& g : glyphs_)
                push_quad(quads_,
                          {frame.at(pen.x + g.lo.x, pen.y + g.lo.y), frame.at(pen.x + g.hi.x, pen.y + g.lo.y),
                           frame.at(pen.x + g.hi.x, pen.y + g.hi.y), frame.at(pen.x + g.lo.x, pen.y + g.hi.y)},
                          g.uv0, g.uv1, colour, Vec4(1.f, soft, ow, 0.f), outline);
        }
    };
    // The shadow's quads come first so that the text covers them. Its outline takes the shadow
    // colour too, so an outlined text casts one even silhouette.
    if (it.shadow_colour.w > 0.f) emit(it.shadow_offset, it.shadow_colour, it.shadow_colour, 0.06f);
    emit(Vec2(0.f), it.colour, it.outline_colour, 0.f);
    // Shadow and text form one run. Its operation is 0, so text is drawn inside its mask level and
    // `outside_mask` has no effect on it.
    add_run(gpu_.texture_of(f.assets->font_texture(it.font)), it.mask_level, 0, first, kText);
}

void InterfacePass::add_picture(const FrameContext& f, const UiItem& it, const Sprite* white_patch) {
    const std::size_t first = quads_.size() / 4;
    const ItemFrame frame(it);
    // A rectangle of the screen with its uv rectangle, clipped at the fill line.
    const float clip_x = it.position.x + it.size.x * std::clamp(it.fill, 0.f, 1.f);
    auto rect = [&](Vec2 lo, Vec2 hi, Vec2 uv_lo, Vec2 uv_hi, Vec4 params) {
        // uv_lo pairs with the screen's top-left corner (x lo, y hi), uv_hi with (x hi, y lo).
        if (lo.x >= clip_x || hi.x <= lo.x || hi.y <= lo.y) return;
        // The texture is cut in the same proportion as the rectangle, so a part-filled picture is
        // cropped, not squeezed: at fill 0.25, a rectangle from x 0 to 100 with u from 0 to 1 ends
        // at x 25 and u 0.25.
        if (hi.x > clip_x) {
            float t = (clip_x - lo.x) / (hi.x - lo.x);
            uv_hi.x = uv_lo.x + (uv_hi.x - uv_lo.x) * t;
            hi.x = clip_x;
        }
        push_quad(quads_, {frame.at(lo.x, lo.y), frame.at(hi.x, lo.y), frame.at(hi.x, hi.y), frame.at(lo.x, hi.y)},
                  uv_lo, uv_hi, it.colour, params);
    };
    const Sprite* sp = f.assets->sprite(it.sprite);
    // A plain rectangle draws with the sheet's white patch, from the texture of the pictures
    // round it.
    const Sprite* plain = sp ? nullptr : white_patch;
    // Without a white patch in the assets, a plain rectangle falls back to the separate white
    // texture and its full uv range.
    GLuint tex = sp ? gpu_.texture_of(sp->texture) : plain ? gpu_.texture_of(plain->texture) : gpu_.white;
    Vec2 uv0 = sp ? sp->uv0 : plain ? plain->uv0 : Vec2(0.f);
    Vec2 uv1 = sp ? sp->uv1 : plain ? plain->uv1 : Vec2(1.f);
    Vec4 params(0.f, it.grey, 0.f, 0.f);
    // A sprite without a size is drawn as one rectangle, since the uv step below divides by the
    // size.
    if (sp && it.nine_slice && sp->size.x > 0.f && sp->size.y > 0.f) {
        // Borders: left, bottom, right, top in artwork pixels.
        Vec4 b = sp->border;
        Vec4 sb = b * it.border_scale;
        // Borders never overlap on a small rectangle: shrink them together.
        float fx = std::min(1.f, it.size.x / std::max(sb.x + sb.z, 1e-3f));
        float fy = std::min(1.f, it.size.y / std::max(sb.y + sb.w, 1e-3f));
        sb.x *= fx;
        sb.z *= fx;
        sb.y *= fy;
        sb.w *= fy;
        Vec2 du = (uv1 - uv0) / sp->size;
        float xs[4] = {it.position.x, it.position.x + sb.x, it.position.x + it.size.x - sb.z, it.position.x + it.size.x};
        float ys[4] = {it.position.y, it.position.y + sb.y, it.position.y + it.size.y - sb.w, it.position.y + it.size.y};
        // The uvs use the unscaled borders, so a shrunken border still shows all of its artwork.
        // With borders of 16 and 16 on a width of 20, `fx` is 0.625 and each side takes 10; the
        // middle column is then empty and `rect` drops it.
        float us[4] = {uv0.x, uv0.x + b.x * du.x, uv1.x - b.z * du.x, uv1.x};
        // v grows downwards in the texture: the screen's bottom is the artwork's bottom.
        float vs[4] = {uv1.y, uv1.y - b.y * du.y, uv0.y + b.w * du.y, uv0.y};
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi)
                rect(Vec2(xs[xi], ys[yi]), Vec2(xs[xi + 1], ys[yi + 1]), Vec2(us[xi], vs[yi + 1]),
                     Vec2(us[xi + 1], vs[yi]), params);
    } else {
        rect(it.position, it.position + it.size, uv0, uv1, params);
    }
    int op = it.kind == UiItem::Kind::MaskBegin ? 1 : it.kind == UiItem::Kind::MaskEnd ? -1 : 0;
    if (op == 0 && it.outside_mask) op = 2;
    // A mask's own level is at least 1, so that the level below it, which a begin tests for, is
    // never negative.
    int level = op == 0 || op == 2 ? it.mask_level : std::max(it.mask_level, 1);
    // While no mask is open the stencil is clear, so drawing outside a mask is drawing anywhere:
    // such a picture joins the run of its neighbours.
    if (op == 2 && open_masks_ == 0) op = level = 0;
    add_run(tex, level, op, first, kPictures);
    // Counted after the mask's own run is added, so the count affects only the pictures that
    // follow.
    if (op == 1) ++open_masks_;
    if (op == -1) open_masks_ = std::max(0, open_masks_ - 1);
}

// Binds a program and sets its uniforms only when it differs from the last one used, so
// consecutive runs with the same program skip this.
void InterfacePass::use(gl::Program& p, const Mat4& screen) {
    if (in_use_ == &p) return;
    in_use_ = &p;
    glUseProgram(p.id);
    gl::set_mat4(p, "u_matrix", screen);
    glUniform1i(p.loc("u_texture"), 0);
}

void InterfacePass::draw_runs(FrameContext& f) {
    gpu_.upload_quads(quads_);
    // Pixels map to the screen with the origin at the bottom-left and y up, matching the item
    // positions.
    const Mat4 screen = glm::orthoLH_NO(0.f, float(f.width), 0.f, float(f.height), -1.f, 1.f);
    // Forgets the last frame's program: another one may be bound by now, and the matrix depends on
    // the current screen size.
    in_use_ = nullptr;
    glEnable(GL_BLEND);
    // The source factor of one expects colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (masked_)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    glBindVertexArray(gpu_.quad_vao);
    for (const Run& r : runs_) {
        if (r.mask_op == 0 || r.mask_op == 2) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The reference is the left side of the comparison: GL_LEQUAL passes where the stencil
            // holds at least this level, so level 0 draws everywhere and level 1 also draws inside
            // a nested level 2.
            glStencilFunc(r.mask_op == 2 ? GL_NOTEQUAL : GL_LEQUAL, r.mask_level, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            use(r.shading == kText ? text_ : r.shading == kBoth ? both_ : pictures_, screen);
        } else {
            // Mask shapes change only the stencil and must not show on screen.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // A begin at level 2 touches only pixels holding 1 and raises them to 2, which
            // confines it to its parent mask. The matching end finds the pixels holding 2 and
            // lowers them to 1, so it has to cover the same shape to undo the begin.
            int ref = r.mask_op > 0 ? r.mask_level - 1 : r.mask_level;
            glStencilFunc(GL_EQUAL, ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, r.mask_op > 0 ? GL_INCR : GL_DECR);
            use(masks_, screen);
        }
        glBindTexture(GL_TEXTURE_2D, r.texture);
        // Six indices per quad, four bytes each: a run starting at quad 10 begins at byte 240 of
        // the index buffer.
        glDrawElements(GL_TRIANGLES, GLsizei(r.count * 6), GL_UNSIGNED_INT, (void*)(r.first * 6 * 4));
        ++f.stats->draw_calls;
        ++f.stats->ui_draw_calls;
        f.stats->triangles += long(r.count * 2);
    }
    // The last run may be a mask's end, which leaves colour writes off, and later drawing or
    // clearing would then have no visible effect.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

}  // namespace engine
