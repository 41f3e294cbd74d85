// The farm's colours: warm, slightly desaturated tones that read well under a golden sun. The
// models and the dressing of the game scene paint with the same ones.
#pragma once

#include "platform/render/mesh.h"

namespace art::palette {

inline const engine::Vec4 kWood = engine::rgb(176, 118, 70);
inline const engine::Vec4 kWoodDark = engine::rgb(130, 84, 50);
inline const engine::Vec4 kWoodLight = engine::rgb(204, 150, 96);
inline const engine::Vec4 kCream = engine::rgb(246, 230, 196);
inline const engine::Vec4 kWhitePaint = engine::rgb(242, 238, 226);
inline const engine::Vec4 kRoofRed = engine::rgb(196, 72, 56);
inline const engine::Vec4 kBarnRed = engine::rgb(178, 58, 46);
inline const engine::Vec4 kStone = engine::rgb(160, 156, 148);
inline const engine::Vec4 kMetal = engine::rgb(58, 70, 66);
inline const engine::Vec4 kLeafA = engine::rgb(96, 160, 60);
inline const engine::Vec4 kLeafB = engine::rgb(120, 178, 64);
inline const engine::Vec4 kLeafC = engine::rgb(78, 140, 58);
inline const engine::Vec4 kPine = engine::rgb(58, 116, 72);
inline const engine::Vec4 kBark = engine::rgb(112, 76, 50);
inline const engine::Vec4 kBlack = engine::rgb(36, 32, 34);

}  // namespace art::palette
