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

#include "core/kinds.h"
#include "platform/scene.h"

namespace content {

/// Hangs the kind's picture on every view of `sign` (objects named `<Kind>...View`, whose texts
/// hang under `<Kind>...ViewTexts`). A view without texts gets none.
void hang_kind_picture(engine::Scene& s, engine::SceneObject& sign, farm::AnimalKind kind);

}  // namespace content
