/*
 * Asks the browser's media query, afresh at each call, whether reduced motion is preferred.
 */
#include <emscripten/emscripten.h>

#include "platform/motion.h"

namespace engine {

EM_JS(int, js_prefers_reduced_motion, (), {
    if (typeof matchMedia !== "function") return 0;
    try {
        return matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
    } catch (e) {
        // A throwing query counts as no preference.
        return 0;
    }
});

bool system_prefers_reduced_motion() { return js_prefers_reduced_motion() != 0; }

}  // namespace engine
