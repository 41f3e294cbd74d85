// Camera control over the field: panning and zoom within the field's bounds.
#pragma once

#include "platform/scene.h"

class CameraMove : public engine::Component {
public:
    /// The camera stands still while a feed object is being placed.
    static inline bool CanMoveCamera = true;
    /// A tutorial page or the pause screen freezes the camera.
    bool IsStoped = false;
};
