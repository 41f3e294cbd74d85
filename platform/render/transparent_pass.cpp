/*
 * Draws everything in the world that blends with what is behind it. Transparent mesh batches go
 * first, through the shared mesh shading; then sprites, texts and particles are drawn as quads, so
 * these always land over the transparent meshes whatever their distances. Each collector appends
 * four vertices a quad to `quads_` and one item with its distance to `items_`. `order_runs` sorts
 * the items, copies their quads into `sorted_` and merges neighbours into runs, and `draw_runs`
 * uploads `sorted_` and issues one call a run. The pass expects the depth test to be on already,
 * with the opaque depth in place.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/quad_geometry.h"
#include "platform/render/shaders.inc"
#include "platform/render/world_passes.h"

namespace engine {

namespace {

// The number goes into the first of the four parameters of each vertex, where sprites send 0 and
// glyphs 1, so the particle shapes start at 2. A value outside the enum is drawn as Soft.
float particle_mode(ParticleShape s) {
    switch (s) {
        case ParticleShape::Soft:
            return 2.f;
        case ParticleShape::Ring:
            return 3.f;
        case ParticleShape::Spark:
            return 4.f;
        case ParticleShape::Disc:
            return 5.f;
    }
    return 2.f;
}

}  // namespace

TransparentPass::~TransparentPass() {
    quad_.release();
}

bool TransparentPass::build(const std::string& header, std::string* error) {
    return gl::link(quad_, header + "#define ALL_MODES 1\n#define FOG 1\n", shaders::kQuadVertex,
                    shaders::kQuadFragment, error);
}

void TransparentPass::run(FrameContext& f) {
    draw_batches(f);
    // The camera's axes are worked out once here; a billboard spans its quad with them and so
    // faces the view squarely.
    const Quat turn = f.frame->camera.rotation;
    const Vec3 right = turn * kRight, up = turn * kUp;
    // Both lists restart together, because an item holds the position of its quads in `quads_`.
    quads_.clear();
    items_.clear();
    collect_sprites(f, right, up);
    collect_texts(f, right, up);
    collect_particles(f, right, up);
    if (items_.empty()) return;
    order_runs();
    draw_runs(f);
}

void TransparentPass::draw_batches(FrameContext& f) {
    std::vector<const Batch*> clear;
    // The pointers stay good only while `f.batches` is left unchanged, which holds to the end of
    // this method.
    for (const Batch& b : f.batches)
        if (b.mat->transparent) clear.push_back(&b);
    if (clear.empty()) return;
    // Farthest first, since blending over the background depends on order. Whole batches are
    // sorted; instances inside one keep the order they have in the buffer.
    std::sort(clear.begin(), clear.end(), [](const Batch* a, const Batch* b) { return a->distance > b->distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against depth but do not write it, or a near one could
    // hide another drawn after it.
    glDepthMask(GL_FALSE);
    for (const Batch* b : clear) shading_.draw(f, *b);
    glDepthMask(GL_TRUE);
}

void TransparentPass::collect_sprites(const FrameContext& f, Vec3 right, Vec3 up) {
    const Vec3 eye = f.frame->camera.position;
    for (const SpriteDraw& d : f.frame->sprites) {
        const Sprite* sp = f.assets->sprite(d.sprite);
        if (!sp) continue;
        Vec3 rx = d.billboard ? right : d.rotation * kRight;
        Vec3 ry = d.billboard ? up : d.rotation * kUp;
        // The pivot is a fraction of the size. With size (2, 1) and pivot (0.5, 0) the lower-left
        // corner is one unit left of the position, so the sprite stands centred on it and reaches
        // one unit up.
        Vec3 o = d.position - rx * d.size.x * d.pivot.x - ry * d.size.y * d.pivot.y;
        std::size_t first = quads_.size() / 4;
        push_quad(quads_, {o, o + rx * d.size.x, o + rx * d.size.x + ry * d.size.y, o + ry * d.size.y}, sp->uv0,
                  sp->uv1, d.tint, Vec4(0.f));
        items_.push_back({glm::length(d.position - eye), gpu_.texture_of(sp->texture), first, 1, d.on_top});
    }
}

void TransparentPass::collect_texts(const FrameContext& f, Vec3 right, Vec3 up) {
    const Vec3 eye = f.frame->camera.position;
    std::vector<GlyphQuad> glyphs;
    for (const TextDraw& t : f.frame->texts) {
        const Font* font = f.assets->font(t.font);
        if (!font || t.text.empty()) continue;
        Vec3 rx = t.billboard ? right : t.rotation * kRight;
        Vec3 ry = t.billboard ? up : t.rotation * kUp;
        // Lay out at the atlas size and scale to world units.
        float px = font->base_size();
        // World units per atlas pixel: a text of size 0.5 in a font with base size 32 gets 1/64,
        // so 32 pixels of layout become 0.5 units.
        float k = t.size / px;
        auto lines = font->wrap(t.text, px, 0.f);
        float lh = font->line_height(px);
        std::size_t first = quads_.size() / 4;
        // The outline is a share of the text size, turned into the units of the font's distance
        // spread. An outline of 0.1 at 40 pixels with a spread of 8 gives 0.1 * 40 * 0.5 / 8 =
        // 0.25; the cap holds it at 0.45.
        float ow = t.outline > 0.f ? std::min(0.45f, t.outline * px * 0.5f / font->spread()) : 0.f;
        for (std::size_t li = 0; li < lines.size(); ++li) {
            glyphs.clear();
            float w = font->layout_line(lines[li], px, glyphs);
            float x0 = t.align == HAlign::Left ? 0.f : t.align == HAlign::Centre ? -w * 0.5f : -w;
            // Centres the block of lines on the position. Three lines of height 10 get 10, 0 and
            // -10; the last term then moves each baseline so that the middle between ascent and
            // descent sits there, 3 lower for an ascent of 8 and a descent of -2.
            float y0 = -float(li) * lh + (float(lines.size()) - 1.f) * lh * 0.5f -
                       (font->ascent(px) + font->descent(px)) * 0.5f;
            auto at = [&](float x, float y) { return t.position + rx * ((x0 + x) * k) + ry * ((y0 + y) * k); };
            for (const GlyphQuad& g : glyphs)
                push_quad(quads_, {at(g.lo.x, g.lo.y), at(g.hi.x, g.lo.y), at(g.hi.x, g.hi.y), at(g.lo.x, g.hi.y)},
                          g.uv0, g.uv1, t.colour, Vec4(1.f, 0.f, ow, 0.f), t.outline_colour);
        }
        // All lines of a text form one item and sort as a whole. A text that yields no glyph
        // quads, such as one of spaces alone, may leave nothing to draw and then adds no item.
        std::size_t count = quads_.size() / 4 - first;
        if (count)
            items_.push_back({glm::length(t.position - eye), gpu_.texture_of(f.assets->font_texture(t.font)), first,
                              count, t.on_top});
    }
}

void TransparentPass::collect_particles(const FrameContext& f, Vec3 right, Vec3 up) {
    const Vec3 eye = f.frame->camera.position;
    for (const Particle& p : f.frame->particles) {
        float a = glm::radians(p.rotation);
        // A flat particle lies in the plane of the world's right and forward axes; the others face
        // the camera. The rotation in degrees turns the quad within its plane: at 90 the x axis
        // becomes `by` and the y axis `-bx`.
        Vec3 bx = p.flat ? kRight : right, by = p.flat ? kForward : up;
        Vec3 rx = bx * std::cos(a) + by * std::sin(a);
        Vec3 ry = by * std::cos(a) - bx * std::sin(a);
        float h = p.size * 0.5f;
        Vec3 c = p.position;
        std::size_t first = quads_.size() / 4;
        push_quad(quads_, {c - rx * h - ry * h, c + rx * h - ry * h, c + rx * h + ry * h, c - rx * h + ry * h},
                  Vec2(0.f), Vec2(1.f), p.colour, Vec4(particle_mode(p.shape), 0.f, 0.f, p.additive ? 1.f : 0.f));
        // Particles are shaped in the shader and read no texture: they join any run.
        items_.push_back({glm::length(c - eye), 0, first, 1});
    }
}

void TransparentPass::order_runs() {
    // Labels drawn over the scene come last; within each group, back to front.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // False sorts before true, so items on top come last. The sort is stable: at equal
        // distance the collecting order remains, sprites, then texts, then particles.
        if (a.on_top != b.on_top) return b.on_top;
        return a.distance > b.distance;
    });
    // Quads in drawing order, so that consecutive items of one texture share a call.
    sorted_.clear();
    runs_.clear();
    for (const Item& it : items_) {
        std::size_t at = sorted_.size() / 4;
        sorted_.insert(sorted_.end(), quads_.begin() + long(it.first * 4), quads_.begin() + long((it.first + it.count) * 4));
        Run* last = runs_.empty() ? nullptr : &runs_.back();
        // Only neighbours may merge, as joining distant items would break the back-to-front order.
        // Texture 0 fits any run, and a run that began with 0 takes the first real texture it
        // meets: items with textures 0, A, 0, A, B become two runs, A with four items and B with
        // one.
        if (last && last->on_top == it.on_top && (last->texture == it.texture || !it.texture || !last->texture)) {
            last->count += it.count;
            if (!last->texture) last->texture = it.texture;
        } else {
            runs_.push_back({it.texture, at, it.count, it.on_top});
        }
    }
}

void TransparentPass::draw_runs(FrameContext& f) {
    const Environment& env = f.frame->environment;
    gpu_.upload_quads(sorted_);
    glUseProgram(quad_.id);
    gl::set_mat4(quad_, "u_matrix", f.view_proj);
    glUniform1i(quad_.loc("u_texture"), 0);
    glUniform1i(quad_.loc("u_fog_on"), 1);
    gl::set_vec3(quad_, "u_camera_pos", f.frame->camera.position);
    gl::set_vec3(quad_, "u_fog_colour", env.fog_colour);
    // The end is kept 0.01 beyond the start, so a start and end of 20 still give a range with some
    // width.
    glUniform2f(quad_.loc("u_fog_range"), env.fog_start, std::max(env.fog_end, env.fog_start + 0.01f));
    glEnable(GL_BLEND);
    // The source colour is added unscaled, and its alpha only dims what is behind. A fragment with
    // alpha 0 is thus purely additive, which lets both kinds of particle share a call without a
    // change of blend state.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(gpu_.quad_vao);
    // Starts as false to match a depth test that is on. Items on top are sorted last, so the state
    // switches at most once.
    bool over = false;
    for (const Run& r : runs_) {
        if (r.on_top != over) {
            over = r.on_top;
            if (over)
                glDisable(GL_DEPTH_TEST);
            else
                glEnable(GL_DEPTH_TEST);
            glUniform1i(quad_.loc("u_fog_on"), over ? 0 : 1);
        }
        glBindTexture(GL_TEXTURE_2D, r.texture ? r.texture : gpu_.white);
        // A quad has six indices of four bytes, so a run that starts at quad 10 begins at byte
        // 240.
        glDrawElements(GL_TRIANGLES, GLsizei(r.count * 6), GL_UNSIGNED_INT, (void*)(r.first * 6 * 4));
        ++f.stats->draw_calls;
        f.stats->triangles += long(r.count * 2);
    }
    // Depth testing and depth writes are put back for what follows; a later depth clear would do
    // nothing with the mask off. Blending stays on and culling off.
    if (over) glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
