#include "platform/haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
EM_JS(int, js_can_vibrate, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
EM_JS(void, js_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
    var list = [];
    for (var i = 0; i < count; i++) list.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(list);
    } catch (e) {
        // A page the browser does not let vibrate yet (no touch so far) just stays still.
    }
});

bool vibration_available() { return js_can_vibrate() != 0; }
void vibrate(const std::vector<int>& pattern_ms) {
    if (!pattern_ms.empty()) js_vibrate(pattern_ms.data(), static_cast<int>(pattern_ms.size()));
}
#else
bool vibration_available() { return false; }
void vibrate(const std::vector<int>&) {}
#endif

}  // namespace engine
