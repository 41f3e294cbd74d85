#include "platform/web/web_storage.h"

#include <emscripten.h>

namespace {

// Strings cross from JavaScript in two steps (the length, then the bytes into a buffer the C++ side
// owns), so the page needs no exported allocator.
// -1 when the storage can be used; otherwise the length of the browser's reason.
EM_JS(int, js_storage_probe, (), {
    try {
        var s = window.localStorage;
        if (!s) throw new Error("this browser has no storage for pages");
        s.getItem("pasturine.probe");
        return -1;
    } catch (e) {
        var text = String(e && e.message ? e.message : e);
        Module.pasturineStorageText = text;
        return lengthBytesUTF8(text);
    }
});

EM_JS(int, js_storage_get, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return -1;
        Module.pasturineStorageText = v;
        return lengthBytesUTF8(v);
    } catch (e) {
        return -1;
    }
});

// Hands over the text the last call left behind; `size` is its length plus one.
EM_JS(void, js_storage_take, (char* out, int size), {
    stringToUTF8(Module.pasturineStorageText || "", out, size);
    Module.pasturineStorageText = "";
});

// 0 on success; otherwise the error text's length (waiting for js_storage_take).
EM_JS(int, js_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        var text = String(e && e.name ? e.name + ": " + e.message : e);
        if (!text) text = "the browser refused the write";
        Module.pasturineStorageText = text;
        return lengthBytesUTF8(text);
    }
});

EM_JS(int, js_farm_held_elsewhere, (), {
    return Module.farmHeldElsewhere === true ? 1 : 0;
});

EM_JS(void, js_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

std::string take_text(int length) {
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    js_storage_take(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

namespace engine::web {

bool storage_available(std::string& why) {
    int length = js_storage_probe();
    if (length < 0) return true;
    why = take_text(length);
    return false;
}

std::optional<std::string> storage_get(const std::string& key) {
    int length = js_storage_get(key.c_str());
    if (length < 0) return std::nullopt;
    return take_text(length);
}

std::string storage_set(const std::string& key, const std::string& value) {
    int length = js_storage_set(key.c_str(), value.c_str());
    if (length == 0) return "";
    return take_text(length);
}

void storage_remove(const std::string& key) {
    js_storage_remove(key.c_str());
}

bool farm_held_elsewhere() {
    return js_farm_held_elsewhere() != 0;
}

}  // namespace engine::web
