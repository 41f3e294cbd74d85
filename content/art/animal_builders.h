// Each kind's own art, one file a kind (animal_<kind>.cpp), in a namespace named after the kind:
// `model` makes its rigid parts around their pivots (nameless: `build_animal` names it), `face`
// paints its face as the shop sign shows it in a box of side `s` centred on `c`, and `product`
// paints the one item its product picture repeats, `s` pixels high, at `level` 1..4. The table in
// animal_art.cpp puts them by kind; nothing else calls them.
#pragma once

#include "content/art/farm_art.h"
#include "platform/render/image.h"

namespace art::goose {
AnimalModel model();
void face(engine::Painter& p, Vec2 c, float s);
void product(engine::Painter& p, Vec2 c, float s, int level);
}  // namespace art::goose

namespace art::goat {
AnimalModel model();
void face(engine::Painter& p, Vec2 c, float s);
void product(engine::Painter& p, Vec2 c, float s, int level);
}  // namespace art::goat

namespace art::ostrich {
AnimalModel model();
void face(engine::Painter& p, Vec2 c, float s);
void product(engine::Painter& p, Vec2 c, float s, int level);
}  // namespace art::ostrich

namespace art::pig {
AnimalModel model();
void face(engine::Painter& p, Vec2 c, float s);
void product(engine::Painter& p, Vec2 c, float s, int level);
}  // namespace art::pig

namespace art::cow {
AnimalModel model();
void face(engine::Painter& p, Vec2 c, float s);
void product(engine::Painter& p, Vec2 c, float s, int level);
}  // namespace art::cow

namespace art::horse {
AnimalModel model();
void face(engine::Painter& p, Vec2 c, float s);
void product(engine::Painter& p, Vec2 c, float s, int level);
}  // namespace art::horse

namespace art::sheep {
AnimalModel model();
void face(engine::Painter& p, Vec2 c, float s);
void product(engine::Painter& p, Vec2 c, float s, int level);
}  // namespace art::sheep

namespace art::chicken {
AnimalModel model();
void face(engine::Painter& p, Vec2 c, float s);
void product(engine::Painter& p, Vec2 c, float s, int level);
}  // namespace art::chicken
