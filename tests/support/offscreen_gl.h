// A small offscreen window for the tests that draw: it holds the GL context the renderer needs,
// and needs no display. Tests skip when the machine has no GL at all.
#pragma once

#include <memory>
#include <string>

#include "platform/window.h"

namespace test_support {

/// An offscreen window with a current GL context, or null with `error` filled.
inline std::unique_ptr<engine::Window> open_offscreen_window(std::string* error) {
    engine::WindowOptions wo;
    wo.offscreen = true;
    wo.width = 64;
    wo.height = 64;
    return engine::Window::open(wo, error);
}

}  // namespace test_support
