/*
 * Wires the store page address into the scenes: the same lookup supplies the link given to the
 * social service and decides whether a share button is built, so an empty address yields no
 * button.
 */
#include "content/game_services.h"
#include "content/farm_rooms.h"

#include <cstdlib>

#include "content/ui_kit.h"
#include "platform/text_table.h"
#include "content/ui_motion.h"
#include "game/container.h"
#include "services/share_button.h"
#include "services/social_manager.h"
#include "services/start_analytics.h"
#include "ui/manager_ui.h"

namespace content {

std::string store_page_address() {
    // A variable set to an empty string is still non-null, so it wins over the shipped address.
    if (const char* v = std::getenv(kStorePageVariable)) return v;
    return kStorePageAddress;
}

void build_services(engine::Scene& s) {
    s.create("StartAnalytics").add<StartAnalytics>();
    s.create("Social_manager").add<Social_manager>().storePageLink = store_page_address();
}

ShareButton* build_share_button(engine::Scene& s, engine::Transform& parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    if (store_page_address().empty()) return nullptr;
    auto& holder = ui_node(s, parent, name + "Holder", anchor, position, size);
    auto& share = holder.add<ShareButton>();
    share.idleText = engine::text("share");
    share.sharedText = engine::text("share_copied");
    share.failedText = engine::text("share_not_copied");
    // The press handler refers to the component on the holder, the button's parent, so that
    // component must live as long as the button.
    ui_button(s, holder.transform(), name, Vec2(0.5f), Vec2(0.f), size, share.idleText, [&share] { share.Share(); },
              palette::kButtonBlue);
    // Depends on the label's object name, here "ShareButton/ShareButtonLabel" below the holder;
    // without a match, share.label is not assigned.
    if (engine::Transform* label = holder.transform().find(name + "/" + name + "Label"))
        share.label = label->object().get<engine::ui::Text>();
    return &share;
}

void build_manager_share_button(engine::Scene& s, Container& c) {
    engine::SceneObject* manager = s.find("ManagerScreen");
    if (!manager) return;
    ShareButton* share = build_share_button(s, manager->transform(), "ShareButton", {1.f, 0.f}, {-130.f, 265.f},
                                            {170.f, 96.f});
    // Sliding the holder carries the button with it. c.Manager_ui must be set before this call, or
    // no slide is added.
    if (share && c.Manager_ui) c.Manager_ui->ShowUI.push_back(&add_slide(share->object(), "ShowUI", "HideUI", {420.f, 0.f}));
}

}  // namespace content
