// An image drawn with the inverted mask test: it shows outside the shape of the mask around it and
// is cut away inside. Its material is its own copy (the comparison is a per-image property), so
// other images keep the plain test.
#pragma once

#include "platform/ui/ui.h"

namespace farm {

class Mask : public engine::ui::Image {
public:
    Mask() { stencil_comp = engine::ui::kStencilNotEqual; }
};

}  // namespace farm
