// The outside services in the scenes: the objects that start the analytics and social-network
// services, the store page address a share sends, and the share control.
#pragma once

#include <string>
#include "content/farm_rooms.h"

#include "platform/math.h"
#include "platform/scene.h"

namespace farm {
class Container;
class ShareButton;
}  // namespace farm

namespace content {

/// The address of the game's page in the app store, as shipped.
inline constexpr const char* kStorePageAddress = "market://details?id=org.pasturine.game";
/// The environment variable that replaces the address (a store's web page, say); set to an
/// empty value it leaves the game without one, and sharing is then off.
inline constexpr const char* kStorePageVariable = "PASTURINE_STORE_PAGE";

/// The store page address a share sends: the environment's, else the shipped one. Empty when
/// the game has none.
std::string store_page_address();

/// The services' objects, made in the first scene: they start the services once and then
/// survive every scene load.
void build_services(engine::Scene& s);

/// A share control under `parent`: a press shares the game's store page and the label says for
/// a moment whether the link went onto the clipboard. Null when the game has no store page
/// address, so no control promises a share that cannot happen. A screen of its own (the pause
/// screen) can place one wherever it likes.
ShareButton* build_share_button(engine::Scene& s, engine::Transform& parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

/// The manager screen's share control: above the shop button, sliding in with the other
/// widgets of the night.
void build_manager_share_button(engine::Scene& s, Container& c);

}  // namespace content
