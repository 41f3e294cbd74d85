/*
 * Compares the label's text, not a number: exactly "0" fades the icon to 0.35 alpha.
 */
#include "merge/product_button_look.h"

namespace farm {

void ProductButtonLook::on_late_update() {
    if (!count || !icon) return;
    bool none = count->text == "0";
    icon->color = none ? engine::Vec4(1.f, 1.f, 1.f, 0.35f) : engine::Vec4(1.f);
}

}  // namespace farm
