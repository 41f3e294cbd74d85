// The kind's picture on its shop sign: the sign says which animal it sells without anyone
// reading the name painted on its board, by day and at night alike.
//
// What it holds: one function that hangs the kind's picture on each of a sign's views (buy the
// paddock, buy an animal, full), beside the view's texts.
// Who owns it: the scene's author calls it once per sign, after the sign's views are built; the
// pictures are the views' own objects and show and hide with them.
// How to use it:
//     hang_kind_picture(scene, sign, AnimalKind::Chicken);
#pragma once

#include <vector>

#include "core/kinds.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace content {

/// A view of a sign and the picture hung on it.
struct HungPicture {
    engine::SceneObject* view;
    engine::SpriteRenderer* picture;
};

/// Hangs the kind's picture on every view of `sign` (objects named `<Kind>...View`, whose texts
/// hang under `<Kind>...ViewTexts`). A view without texts gets none. Returns what it hung, so
/// the picture can count as part of what the player presses on that view.
std::vector<HungPicture> hang_kind_picture(engine::Scene& s, engine::SceneObject& sign, farm::AnimalKind kind);

}  // namespace content
