// The saved progress in a real browser: the preference store and the data folder's files, through
// the engine's own interfaces, on the page's storage. The first load writes; web/storage-test.mjs
// reloads the page, and the second load finds what the first one left. Results go to
// `window.storageTestResult` as {phase, ok, checks: [{name, ok, detail}]}.

#include <emscripten.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/web/files_web.h"
#include "platform/web/prefs_web.h"
#include "platform/web/web_storage.h"

namespace {

namespace fs = std::filesystem;

const std::string kPrefsKey = "pasturine.test.prefs";
const std::string kFilesKey = "pasturine.test.files";
const fs::path kData = "/data";
const fs::path kBoard = kData / "SavedObjects.json";
const fs::path kPending = kData / "SavedObjects.pending";
const fs::path kBytes = kData / "bytes.bin";

EM_JS(void, publish, (const char* json), {
    var result = JSON.parse(UTF8ToString(json));
    window.storageTestResult = result;
    console.log("storage test: " + JSON.stringify(result));
});

// Fills the page's storage to the last character with keys of its own; returns how many it made.
EM_JS(int, fill_storage, (), {
    var s = window.localStorage;
    var chunk = "x".repeat(1 << 20);
    var n = 0;
    while (chunk.length > 0) {
        try {
            s.setItem("pasturine.test.filler." + n, chunk);
            ++n;
        } catch (e) {
            chunk = chunk.substring(0, chunk.length >> 1);
        }
    }
    // A new key costs its name too: the last room goes to the last filler's value, a character at a
    // time at the end, so that no write that grows the storage fits any more.
    var last = "pasturine.test.filler." + (n - 1);
    for (var more = 1024; more > 0; more >>= 1) {
        try {
            for (;;) s.setItem(last, s.getItem(last) + "x".repeat(more));
        } catch (e) {
        }
    }
    return n;
});

EM_JS(void, empty_filler, (), {
    var s = window.localStorage;
    var names = [];
    for (var i = 0; i < s.length; ++i)
        if (s.key(i).indexOf("pasturine.test.filler.") === 0) names.push(s.key(i));
    names.forEach(function(k) { s.removeItem(k); });
});

struct Checks {
    nlohmann::json list = nlohmann::json::array();
    bool ok = true;
    void add(const std::string& name, bool passed, const std::string& detail = "") {
        list.push_back({{"name", name}, {"ok", passed}, {"detail", detail}});
        ok = ok && passed;
    }
};

// The board after `sales` sales: one item more each time, so a later board never fits in the room an
// earlier one left.
std::string board_text(int sales) {
    std::string items;
    for (int i = 0; i < sales; ++i)
        items += (i ? ",{\"type\":3,\"cell\":" : "{\"type\":3,\"cell\":") + std::to_string(i) + "}";
    return "{\"Items\":[" + items + "],\"note\":\"gr\u00fcn\"}\n";
}

std::string every_byte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

std::string read_or_empty(const fs::path& path) {
    try {
        return engine::read_file(path);
    } catch (const std::exception&) {
        return "";
    }
}

std::string show(const std::map<std::string, int>& values) {
    return nlohmann::json(values).dump();
}

void first_visit(engine::PreferenceStore& store, Checks& checks) {
    // A sale as the merge board makes it: the pending board lasts before the batch that marks it.
    engine::write_file_atomic(kPending, board_text(1));
    engine::persist_files();
    store.set_ints({{"Gold", 120}, {"Chicken_res", 3}, {"MergeBoardPending", 1}});
    checks.add("a batch is written", !store.write_pending());
    engine::move_file_atomic(kPending, kBoard);
    engine::persist_files();
    store.set_int("MergeBoardPending", 0);
    checks.add("a batch reads back",
               store.get_int("Gold") == 120 && store.get_int("Chicken_res") == 3 &&
                   store.has_key("MergeBoardPending"),
               show(store.all()));

    store.set_ints({{"Gold", 150}, {"Chicken_res", 0}});
    engine::write_file_atomic(kBytes, every_byte());
    engine::persist_files();
    {
        engine::PreferenceStoreOpening again = engine::open_web_preference_store({kPrefsKey});
        std::map<std::string, int> want = {{"Chicken_res", 0}, {"Gold", 150}, {"MergeBoardPending", 0}};
        checks.add("a second store opened on the same storage reads both batches", again.store->all() == want,
                   show(again.store->all()));
    }

    // A full quota is a full disk: the write is refused, the values wait and stay readable, and
    // the stored ones stay as they were.
    int fillers = fill_storage();
    engine::write_file_atomic(kBoard, board_text(2));
    std::string file_error;
    try {
        engine::persist_files();
    } catch (const engine::FileError& e) {
        file_error = e.what();
    }
    checks.add(
        "a file store refused by the full quota throws", !file_error.empty(),
        file_error.empty() ? "stored " + std::to_string(fillers) + " fillers, then the folder" : file_error);
    store.set_ints({{"Gold", 175}, {"Duck_res", 4}});
    checks.add("a batch refused by the full quota waits",
               store.write_pending() && store.get_int("Gold") == 175, show(store.all()));
    checks.add("a retry while the quota is full still waits", !store.flush() && store.write_pending());
    {
        engine::PreferenceStoreOpening stored = engine::open_web_preference_store({kPrefsKey});
        checks.add("the refused batch left the stored map as it was",
                   stored.store->get_int("Gold") == 150 && !stored.store->has_key("Duck_res"),
                   show(stored.store->all()));
    }
    empty_filler();
    checks.add("the waiting batch is written once there is room", store.flush() && !store.write_pending());
    std::string retry_error;
    try {
        engine::persist_files();
    } catch (const engine::FileError& e) {
        retry_error = e.what();
    }
    checks.add("the refused file store succeeds once there is room", retry_error.empty(), retry_error);
}

void after_reload(engine::PreferenceStore& store, Checks& checks) {
    std::map<std::string, int> want = {
        {"Chicken_res", 0}, {"Duck_res", 4}, {"Gold", 175}, {"MergeBoardPending", 0}};
    checks.add("the values are there after the reload", store.all() == want, show(store.all()));
    checks.add("the board file is there after the reload", read_or_empty(kBoard) == board_text(2),
               read_or_empty(kBoard));
    checks.add("the pending board is gone after the reload", !engine::file_exists(kPending));
    checks.add("a file of every byte is there after the reload", read_or_empty(kBytes) == every_byte());

    // A stored map that is not ours is kept aside, never written over.
    const std::string bad = "pasturine.test.bad";
    engine::web::storage_set(bad, "{\"format\":1,\"values\":{\"Gold\":\"lots\"}}");
    engine::PreferenceStoreOpening opening = engine::open_web_preference_store({bad});
    std::optional<std::string> aside = engine::web::storage_get(opening.moved_to.string());
    checks.add("an unreadable map is set aside and a new one starts",
               opening.status == engine::PreferenceStoreStatus::set_aside && opening.store->all().empty() &&
                   aside && aside->find("lots") != std::string::npos,
               opening.message);
    opening.store->set_int("Gold", 5);
    checks.add("the new map replaces it",
               engine::open_web_preference_store({bad}).store->get_int("Gold") == 5);

    // A second tab on the same farm (the page found the farm's lock taken): it shows the saved
    // progress and writes neither the map nor the files.
    EM_ASM(Module.farmHeldElsewhere = true;);
    const std::string stored_map = engine::web::storage_get(kPrefsKey).value_or("");
    const std::string stored_files = engine::web::storage_get(kFilesKey).value_or("");
    engine::PreferenceStoreOpening second = engine::open_web_preference_store({kPrefsKey});
    checks.add("a second tab shows the saved progress",
               second.status == engine::PreferenceStoreStatus::in_use && second.store->all() == want &&
                   second.player_notice == "Another game has this farm open: progress is not saved",
               second.message);
    second.store->set_int("Gold", 999);
    engine::web::keep_files_in_storage("/second-tab", kFilesKey);
    checks.add("a second tab gets a copy of the files", read_or_empty("/second-tab/SavedObjects.json") == board_text(2));
    engine::write_file_atomic("/second-tab/SavedObjects.json", "{}");
    engine::persist_files();
    checks.add("a second tab writes nothing",
               engine::web::storage_get(kPrefsKey).value_or("") == stored_map &&
                   engine::web::storage_get(kFilesKey).value_or("") == stored_files);
    EM_ASM(Module.farmHeldElsewhere = false;);
}

}  // namespace

int main() {
    Checks checks;
    nlohmann::json result;
    try {
        std::string files_warning = engine::web::keep_files_in_storage(kData, kFilesKey);
        checks.add("the stored files are readable", files_warning.empty(), files_warning);
        engine::PreferenceStoreOpening opening = engine::open_web_preference_store({kPrefsKey});
        checks.add("the store opens",
                   opening.status == engine::PreferenceStoreStatus::opened && opening.persistent(),
                   opening.message);
        const bool reload = opening.store->has_key("Gold");
        result["phase"] = reload ? "reload" : "first";
        if (reload)
            after_reload(*opening.store, checks);
        else
            first_visit(*opening.store, checks);
    } catch (const std::exception& e) {
        checks.add("no step throws", false, e.what());
    }
    result["ok"] = checks.ok;
    result["checks"] = checks.list;
    publish(result.dump().c_str());
    return 0;
}
