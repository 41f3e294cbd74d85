// A sprite drawn in the 3D scene: a flat picture with a colour, lying on the ground or facing
// the camera (the tap marker, hints above the field).
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::string sprite;  ///< name of the picture
    Vec4 color{1.f};     ///< multiplies the picture; alpha fades it
    Vec2 size{1.f};      ///< metres
    bool billboard = false;  ///< faces the camera; otherwise lies in the object's x-z plane
    bool on_top = false;     ///< drawn over the scene, like a label's picture
    /// A billboard's shift along the camera's right and up, metres at the object's scale.
    Vec2 facing_offset{0.f};
};

}  // namespace engine
