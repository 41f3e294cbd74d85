/*
 * Builds a four-state controller around one widget: Out and Rest hold it at its two positions,
 * while In and SlideOut carry it between them. Bools start the moves, and the end of a clip passes
 * In on to Rest and SlideOut to Out. The clips share captured positions, so the widget must stand
 * in its final place before the call.
 */
#include "content/ui_motion.h"

#include "platform/motion.h"
#include "platform/ui/ui.h"

namespace content {

engine::Animator& add_slide(engine::SceneObject& widget, const std::string& show, const std::string& hide,
                            engine::Vec2 from_offset, bool start_hidden, float seconds, bool hide_when) {
    auto& anim = widget.add<engine::Animator>();
    engine::Ref<engine::ui::UiRect> rect(widget.get<engine::ui::UiRect>());
    engine::Vec2 home = rect ? rect->anchored_position : engine::Vec2(0.f);
    engine::Vec2 away = home + from_offset;
    // Without a rectangle the states still run, but nothing moves.
    auto place = [rect](engine::Vec2 p) {
        if (rect) rect->anchored_position = p;
    };
    // Ease out with a little overshoot, the way mobile screens settle.
    auto ease = [](float u) {
        // Runs from 0 to 1 but passes 1 on the way: at 0.6 it gives about 1.07, 7% of the offset
        // beyond home, before settling back.
        u = std::clamp(u, 0.f, 1.f);
        float s = 1.4f;
        u -= 1.f;
        return u * u * ((s + 1.f) * u + s) + 1.f;
    };

    engine::AnimationClip out;
    out.name = "Out";
    out.duration = 0.f;
    out.curves.push_back([place, away](float) { place(away); });
    engine::AnimationClip rest;
    rest.name = "Rest";
    rest.duration = 0.f;
    rest.curves.push_back([place, home](float) { place(home); });
    engine::AnimationClip slide_in;
    slide_in.name = "In";
    slide_in.duration = seconds;
    slide_in.curves.push_back([place, home, away, seconds, ease](float t) {
        // With reduced motion the widget is in its place from the first frame of the clip.
        place(engine::reduced_motion() ? home : away + (home - away) * ease(t / seconds));
    });
    engine::AnimationClip slide_out;
    slide_out.name = "SlideOut";
    slide_out.duration = seconds * 0.7f;
    slide_out.curves.push_back([place, home, away, seconds](float t) {
        float u = engine::reduced_motion() ? 1.f : std::clamp(t / (seconds * 0.7f), 0.f, 1.f);
        // Squaring makes the exit start slowly: halfway through the clip the widget has covered a
        // quarter of the way.
        place(home + (away - home) * (u * u));
    });

    anim.add_state(start_hidden ? "Out" : "Rest", start_hidden ? out : rest);
    anim.add_state(start_hidden ? "Rest" : "Out", start_hidden ? rest : out);
    anim.add_state("In", slide_in);
    anim.add_state("SlideOut", slide_out);
    // Showing wins over hiding when both are set; each move happens once per change.
    anim.add_transition({.from = "Out", .to = "In", .bool_name = show, .bool_value = true});
    // A widget still leaving can turn back without reaching Out first.
    anim.add_transition({.from = "SlideOut", .to = "In", .bool_name = show, .bool_value = true});
    if (!hide.empty()) {
        anim.add_transition({.from = "In", .to = "SlideOut", .bool_name = hide, .bool_value = hide_when});
        anim.add_transition({.from = "Rest", .to = "SlideOut", .bool_name = hide, .bool_value = hide_when});
    }
    anim.add_transition({.from = "In", .to = "Rest", .after_end = true});
    anim.add_transition({.from = "SlideOut", .to = "Out", .after_end = true});
    // Moves the widget away at once, without waiting for the Out clip to play.
    if (start_hidden) place(away);
    return anim;
}

}  // namespace content
