#include "content/save_notice_view.h"
#include "content/farm_rooms.h"

#include "content/ui_kit.h"
#include "ui/save_notice.h"
#include "platform/text_table.h"

namespace content {

void build_save_notice(engine::Scene& s) {
    // Above the screens and their tutorials: the player must see it whatever is open.
    engine::ui::Canvas& canvas = ui_canvas(s, "SaveNoticeCanvas", 50);
    auto& notice = canvas.object().add<Save_notice>();
    // Two lines of readable text: the longest notice wraps once on the strip.
    auto& strip = ui_panel(s, canvas.transform(), "SaveNotice", {0.5f, 1.f}, {0.f, -200.f}, {900.f, 130.f},
                           palette::kPanelDark);
    strip.raycast_target = false;
    auto& text = ui_text(s, strip.transform(), "SaveNoticeText", Vec2(0.5f), Vec2(0.f), {860.f, 120.f},
                         engine::text(Save_notice::kWriteFailedId), kLeastFont, palette::kTextLight);
    notice.panel = &strip.object();
    notice.message = &text;
    strip.object().set_active(false);
}

}  // namespace content
