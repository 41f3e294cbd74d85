/*
 * Reads the live scene's components into one JSON object and finds values in that object by dotted
 * path. `snapshot` fills the top level itself and calls one helper each for paddocks, animals,
 * interface, sound, sun and merge board. Most objects are found through the scene, while the
 * music, the sound effects, the booster walkthrough and the gold come from static members. What
 * the scene lacks is either left out or given a fallback value, so a reader must expect absent
 * keys. The UTF-8 repair runs last, over the finished tree, and `lookup` needs nothing but that
 * tree.
 */
#include "app/snapshot.h"
#include "content/farm_rooms.h"

#include <charconv>

#include "audio/music.h"
#include "audio/sound_controller.h"
#include "game/daylight.h"
#include "game/game_controller.h"
#include "game/sun.h"
#include "game/display_shop_image.h"
#include "game/manager_panel.h"
#include "herd/animal_paddock.h"
#include "herd/dogs_patroling.h"
#include "herd/door.h"
#include "herd/feed_buster.h"
#include "herd/player.h"
#include "merge/create_object.h"
#include "merge/merge_ui.h"
#include "merge/object.h"
#include "tutorials/bust_tutorial.h"
#include "tutorials/merge_tutorial.h"
#include "tutorials/tutorial.h"
#include "platform/motion.h"
#include "platform/text_table.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/ui/ui.h"
#include "ui/inventory_container.h"
#include "ui/pause_ui.h"
#include "ui/scene_transition.h"

namespace app {

using nlohmann::json;

namespace {

// `field` picks one of the controller's per-kind accessors, so counts, products and deaths share
// this loop. The accessors return `int&` and are not const, which is why the controller is taken
// by non-const reference; the JSON holds copies of the numbers.
json per_kind(Game_controller& gc, int& (Game_controller::*field)(AnimalKind)) {
    json out = json::object();
    for (AnimalKind k : kAllKinds) out[std::string(kind_name(k))] = (gc.*field)(k);
    return out;
}

json vec3(engine::Vec3 v) { return json::array({v.x, v.y, v.z}); }

// The label and the gate are optional. Without them the keys stay present with "", false or -1, so
// a script can tell a missing gate by the layer -1.
json paddock_json(const AnimalPaddock& p) {
    auto live = [](const auto& list) {
        int n = 0;
        // An entry may be null or belong to an animal already marked for destruction, and neither
        // counts. A list of five with one null and one pending gives 3.
        for (const auto& r : list)
            if (r && !r->object().destroy_pending()) ++n;
        return n;
    };
    json j;
    j["kind"] = std::string(kind_name(p.type));
    j["bought"] = p.isActive;
    j["closed"] = p.IsClosed;
    j["inside"] = live(p.In_Side_animals);
    j["outside"] = live(p.Out_Side_animals);
    // The key names are what scripts look up and differ from the members behind them, here and in
    // the next line, so renaming a member must leave the key as it is.
    j["owned"] = p.animal_max_count;
    j["went_out"] = p.MaxAnimalsToDisplay;
    j["day_started"] = p.dayIsActive;
    j["label"] = p.animals_count ? p.animals_count->text : "";
    j["gate_open"] = p.door ? p.door->isOpen : false;
    j["gate_layer"] = p.door ? p.door->object().layer() : -1;
    j["gate_obstacles"] = p.door ? p.door->obstacles_on : false;
    return j;
}

// Does not check for pending destruction itself; `snapshot` leaves such animals out before
// calling.
json animal_json(const Player& a) {
    json j;
    j["kind"] = std::string(kind_name(a.animalType));
    j["name"] = a.object().name;
    j["position"] = vec3(a.transform().position());
    j["state"] = a.curState;
    j["inside"] = a.inSide;
    j["can_fear"] = a.canFear;
    j["fearing"] = a.IsFearing;
    j["eating"] = a.IsEating;
    j["directed_run"] = a.dayIsActive;
    return j;
}

// Named interface elements: visibility, texts and whether a control can be used.
json ui_json(const engine::Scene& scene) {
    // Entries are keyed by object name alone. When two elements share a name the later one
    // replaces the earlier, and world texts, added second, replace interface elements of the same
    // name.
    json out = json::object();
    for (engine::ui::UiRect* r : scene.find_all<engine::ui::UiRect>(true)) {
        const engine::SceneObject& o = r->object();
        json j;
        j["visible"] = o.active_in_hierarchy();
        // These keys exist only on elements that have the component, so looking up "value" on an
        // element without a slider finds nothing, not zero.
        if (auto* t = o.get<engine::ui::Text>()) j["text"] = t->text;
        // Both the button's own flag and the component's enabled state must be true for the
        // control to count as usable.
        if (auto* b = o.get<engine::ui::Button>()) j["interactable"] = b->interactable && b->enabled();
        if (auto* s = o.get<engine::ui::Slider>()) {
            j["value"] = s->value;
            j["max"] = s->max_value;
        }
        out[o.name] = j;
    }
    for (engine::ui::WorldText* w : scene.find_all<engine::ui::WorldText>(true)) {
        json j;
        j["visible"] = w->object().active_in_hierarchy();
        j["text"] = w->text;
        out[w->object().name] = j;
    }
    return out;
}

// What an audio source's output plays, as the recording device knows it.
json output_json(const engine::Scene& scene, const engine::AudioSource* source) {
    // Stays an empty object when there is no source or the device knows no output for it, so a
    // path such as "audio.music.playing" is then absent, not false.
    json j = json::object();
    const engine::NullAudio& audio = scene.engine().null_audio();
    const engine::NullAudio::Output* o = source ? audio.output(source->output_id()) : nullptr;
    if (!o) return j;
    j["enabled"] = o->enabled;
    j["muted"] = o->muted;
    j["clip"] = o->clip ? o->clip->name() : "";
    j["loop"] = o->loop;
    j["playing"] = audio.is_playing(source->output_id());
    return j;
}

// The sound of the run: the music's and the effects' outputs, every clip heard starting (in order)
// and the last calls of the device's record with their times.
json audio_json(const engine::Scene& scene) {
    const engine::NullAudio& audio = scene.engine().null_audio();
    json j;
    j["time"] = audio.now();
    // The instance is tested before its source is read, as there may be no music object; a null
    // source is left to `output_json`.
    j["music"] = output_json(scene, Music::_instance ? Music::_instance->_audioSource.get() : nullptr);
    j["effects"] =
        output_json(scene, SoundController::_instance ? SoundController::_instance->_audioSource.get() : nullptr);
    json heard = json::array(), record = json::array();
    const auto& events = audio.record();
    for (const engine::AudioEvent& e : events) {
        // Looped and one-shot starts count as well as plain ones. The event must also carry a
        // clip, whose name is read just below.
        bool play = e.clip && (e.kind == engine::AudioEvent::Kind::Play || e.kind == engine::AudioEvent::Kind::Loop ||
                               e.kind == engine::AudioEvent::Kind::PlayOnce);
        if (play && e.heard) heard.push_back(e.clip->name());
    }
    // The sizes are unsigned, so the comparison comes before the subtraction, which would wrap
    // round for a short record. With 75 events the loop starts at 15, with 20 it starts at 0. The
    // "heard" list above has no such limit.
    for (std::size_t i = events.size() > 60 ? events.size() - 60 : 0; i < events.size(); ++i) {
        const engine::AudioEvent& e = events[i];
        json r;
        r["at"] = e.at;
        r["output"] = e.output_name;
        r["event"] = engine::kind_name(e.kind);
        if (e.clip) r["clip"] = e.clip->name();
        r["heard"] = e.heard;
        record.push_back(r);
    }
    j["heard"] = heard;
    j["record"] = record;
    return j;
}

// The sun's parameters, its animation and the lamps.
json sun_json(const engine::Scene& scene) {
    // Without a sun the result is an empty object, and the daylight values are left out too, even
    // if the scene has a `Daylight`.
    json j = json::object();
    const Sun* sun = scene.find_first<Sun>();
    if (!sun) return j;
    if (const engine::Animator* a = sun->_animator.get()) {
        j["DayStart"] = a->get_bool("DayStart");
        j["DayEnd"] = a->get_bool("DayEnd");
        j["state"] = a->current_state();
    }
    int on = 0;
    for (const auto& lamp : sun->lamps)
        if (lamp && lamp->enabled()) ++on;
    // This total counts null entries as well, whereas "lamps_on" counts only lamps that exist and
    // are enabled.
    j["lamps"] = sun->lamps.size();
    j["lamps_on"] = on;
    if (const Daylight* d = scene.find_first<Daylight>()) {
        j["daylight"] = d->daylight;
        j["sun_path"] = d->sun_path;
    }
    return j;
}

// The merge board: each cell's object (null for a free cell) and the counts the product buttons show.
json board_json(const engine::Scene& scene) {
    json j;
    MergeUI* panel = scene.find_first<MergeUI>();
    CreateObject* board = scene.find_first<CreateObject>();
    j["open"] = panel && panel->object().active_in_hierarchy();
    // True when no write named "board" is waiting in the engine's storage.
    j["saved"] = !scene.engine().storage.pending("board");
    json cells = json::array();
    if (board) {
        for (int i = 0; i < static_cast<int>(board->cells.size()); ++i) {
            Object* o = board->object_in(i);
            if (!o) {
                // A free cell still takes a place in the array, so "board.cells.4" is the board's
                // cell 4 however many cells before it are free.
                cells.push_back(nullptr);
                continue;
            }
            // The level comes from the type list by the object's name; 0 stands for no list or a
            // name it does not hold.
            auto entry = board->objectType ? board->objectType->find(o->name()) : std::nullopt;
            cells.push_back({{"name", o->name()},
                             {"price", o->price()},
                             {"level", entry ? entry->level : 0},
                             {"glow", o->glowing()}});
        }
    }
    j["cells"] = cells;
    json waiting = json::object();
    if (panel)
        for (AnimalKind k : kAllKinds) waiting[std::string(kind_name(k))] = panel->res_count(k);
    j["waiting"] = waiting;
    return j;
}

// Makes every string and key of `j` valid UTF-8.
void make_valid(json& j) {
    // Other value types, numbers for instance, hold no text and pass through untouched. The repair
    // matters because the JSON library's `dump` throws by default on a string that is not valid
    // UTF-8.
    if (j.is_string()) {
        j = engine::json::valid_utf8(j.get_ref<const std::string&>());
    } else if (j.is_array()) {
        for (json& e : j) make_valid(e);
    } else if (j.is_object()) {
        // Keys cannot be changed in place, so the object is rebuilt. Each value is repaired before
        // it is moved across, and if two keys become equal once repaired, the later value wins.
        json out = json::object();
        for (auto& [k, v] : j.items()) {
            make_valid(v);
            out[engine::json::valid_utf8(k)] = std::move(v);
        }
        j = std::move(out);
    }
}

}  // namespace


json snapshot(const engine::Scene& scene) {
    json s;
    s["scene"] = scene.name();
    s["time"] = scene.clock().time;
    if (const engine::Language* language = engine::TextTable::instance().current()) s["language"] = language->code;
    s["reduced_motion"] = engine::reduced_motion();
    Game_controller* gc = scene.find_first<Game_controller>();
    if (gc) {
        s["state"] = state_name(gc->state);
        s["day"] = gc->Day;
        // Gold is a static member, yet it is reported only when the scene has a controller, like
        // the rest of this block.
        s["gold"] = Game_controller::gold;
        s["day_length"] = gc->Day_length;
        s["timer"] = gc->timer;
        s["day_active"] = gc->DayIsActive;
        s["dead_count"] = gc->deadCount;
        s["saves"] = gc->saves;
        s["counts"] = per_kind(*gc, &Game_controller::count);
        s["products"] = per_kind(*gc, &Game_controller::res);
        s["died"] = per_kind(*gc, &Game_controller::died);
        s["boosters"] = {{"feed", gc->feed_Bust_count}, {"time", gc->time_Bust_count}};
        if (auto* inv = scene.find_first<Inventory_container>())
            s["inventory"] = {{"feed", inv->feed_buster_count}, {"time", inv->time_buster_count}};
    }
    json paddocks = json::object();
    // Keyed by kind, so of two paddocks of one kind only the last found would show.
    for (AnimalPaddock* p : scene.find_all<AnimalPaddock>(true)) paddocks[std::string(kind_name(p->type))] = paddock_json(*p);
    s["paddocks"] = paddocks;
    json animals = json::array();
    // Skipping animals about to be destroyed closes the gaps, so an index such as "animals.2" may
    // mean another animal in the next snapshot.
    for (Player* a : scene.find_all<Player>(true))
        if (!a->object().destroy_pending()) animals.push_back(animal_json(*a));
    s["animals"] = animals;
    // The guard dogs: where each stands and what it does ("walk", "stay" or "run").
    json dogs = json::array();
    for (const Dogs_Patroling* d : scene.find_all<Dogs_Patroling>(true)) {
        // Indexed by the enum's number, so the names must keep the order of the dog's states, and
        // a new state needs its name here or the index runs past the array.
        static constexpr const char* kStates[] = {"walk", "stay", "run"};
        dogs.push_back({{"name", d->object().name},
                        {"position", vec3(d->transform().position())},
                        {"state", kStates[static_cast<int>(d->state)]},
                        {"enemy", vec3(d->enemyPos)}});
    }
    s["dogs"] = dogs;
    // The feed piles in the field: dropped ones count down and draw their kind.
    json feeds = json::array();
    for (Feed_buster* f : scene.find_all<Feed_buster>(true))
        if (!f->object().destroy_pending())
            feeds.push_back({{"kind", std::string(kind_name(Feed_buster::kind_of(f->feedtype)))},
                             {"position", vec3(f->transform().position())},
                             {"active", f->isActive},
                             {"timer", f->timer},
                             {"eating", f->eatingAnimals.size()}});
    s["feeds"] = feeds;
    if (const Tutorial* t = scene.find_first<Tutorial>())
        s["tutorial_pages"] = {{"open", t->is_open()}, {"page", t->pageIndex}, {"first_time", t->firstTime}};
    if (const Merge_Tutorial* m = scene.find_first<Merge_Tutorial>())
        s["merge_walkthrough"] = {{"shown", m->object().active_self()}, {"step", m->step()}};
    if (auto* bust = Bust_tutorial::_instance)
        s["booster_walkthrough"] = {{"shop_page", bust->shop_page()}, {"field_page", bust->field_page()}};
    // Which view each paddock's shop sign shows: "paddock", "animal", "max" or "none".
    json signs = json::object();
    if (auto* panel = scene.find_first<Manager_panel>())
        for (AnimalKind k : kAllKinds) {
            DisplayShopImage* sign = panel->view(k).panel->get();
            std::string shown = "none";
            // The three tests run in turn and the last match stays: with both the animal and the
            // maximum panel active the sign reads "max".
            if (sign && sign->BuyPaddock_panel && sign->BuyPaddock_panel->active_self()) shown = "paddock";
            if (sign && sign->BuyAnimal_panel && sign->BuyAnimal_panel->active_self()) shown = "animal";
            if (sign && sign->MaxAnimalCount_panel && sign->MaxAnimalCount_panel->active_self()) shown = "max";
            signs[std::string(kind_name(k))] = shown;
        }
    s["signs"] = signs;
    s["animal_count"] = animals.size();
    s["ui"] = ui_json(scene);
    s["board"] = board_json(scene);
    json prefs = json::object();
    // `lookup` splits at every dot, so a preference whose name holds a dot appears here but cannot
    // be reached by a path.
    for (const auto& [k, v] : scene.engine().prefs().all()) prefs[k] = v;
    s["prefs"] = prefs;
    s["time_scale"] = scene.clock().time_scale;
    s["quality"] = scene.engine().quality;
    if (const Pause_Ui* p = scene.find_first<Pause_Ui>())
        s["pause"] = {{"paused", p->Pause && p->Pause->active_self()},
                      {"sound", p->sound_bool},
                      {"music", p->musicd_bool},
                      {"graphic", p->graphic}};
    if (const SceneTransition* t = scene.find_first<SceneTransition>())
        s["loading"] = {{"bar", t->currentValue},
                        {"progress", t->loadintSceneOperation ? t->loadintSceneOperation->progress() : 0.f},
                        {"allowed", t->loadintSceneOperation && t->loadintSceneOperation->allowSceneActivation}};
    s["sun"] = sun_json(scene);
    s["audio"] = audio_json(scene);
    s["log"] = engine::Log::instance().last(40);
    // Must follow the last section added, since anything stored after it would keep its raw bytes.
    make_valid(s);
    return s;
}

// Walks one part at a time: "animals.0.state" gives "animals", then "0" with the start at 8, then
// "state" with the start at 10. The result is a copy, and a JSON null that is found, such as a
// free cell, is a value and not the same as finding nothing.
std::optional<json> lookup(const json& root, const std::string& path) {
    const json* cur = &root;
    std::size_t start = 0;
    // Equality is allowed so that an empty path or a trailing dot still yields an empty part to
    // look up; with a plain less-than, "gold." would return the same as "gold".
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (cur->is_object()) {
            auto it = cur->find(part);
            if (it == cur->end()) return std::nullopt;
            cur = &*it;
        } else if (cur->is_array()) {
            std::size_t index = 0;
            auto r = std::from_chars(part.data(), part.data() + part.size(), index);
            // The whole part must be a number within the array: "1x", "-1" and an empty part are
            // refused, as is 3 in an array of three.
            if (r.ec != std::errc() || r.ptr != part.data() + part.size() || index >= cur->size()) return std::nullopt;
            cur = &(*cur)[index];
        } else {
            // Parts remain but the value reached is a plain one with nothing inside it, as in
            // "day.x".
            return std::nullopt;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return *cur;
}

}  // namespace app
