/*
 * Turns rows of the key table into store names and values. Both read overloads build a name and
 * hand it to one shared reader, which settles absence first and then applies the row's rule; the
 * switch queries build on those reads. Writes and batch entries take the value as given, so ranges
 * are applied on reading.
 */
#include "save/saved_keys.h"

#include <algorithm>

#include "platform/log.h"

namespace farm {

namespace saved_keys {

const std::vector<const Key*>& all() {
    static const std::vector<const Key*> rows{
        &Gold,          &Feed_bust_count, &Time_bust_count, &MusicOn,           &SoundOn,
        &Day,           &Graphic,         &Kind_count,      &Kind_paddock,      &Kind_res,
        &TutorialEnded, &REWARD,          &GoldClickCount,  &MergeBoardPending, &Language, &TextSize, &Haptics, &ReducedMotion,
    };
    return rows;
}

// For a per-kind row this gives the bare suffix, such as "_count", so those rows need the overload
// that takes a kind.
std::string name_of(const Key& key) {
    return key.name;
}

// The one place a per-kind key's name is made.
std::string name_of(const Key& key, AnimalKind kind) {
    return std::string(kind_name(kind)) + key.name;
}

bool has(const engine::PreferenceStore& store, const Key& key) {
    return store.has_key(key.name);
}

namespace {

int read_named(const engine::PreferenceStore& store, const Key& key, const std::string& name, int current) {
    // The fallback skips the range: TutorialEnded reads 0 when absent although its range is 1 to
    // 1.
    if (!store.has_key(name)) return key.fallback;
    if (key.rule == Rule::presence) return 1;
    int value = store.get_int(name);
    switch (key.rule) {
        case Rule::as_stored:
        case Rule::presence:
            return value;
        case Rule::on_off:
            return value == 1 ? 1 : 0;
        case Rule::level:
            // Not a clamp: for a range of 0 to 2, a stored 7 with 1 in use gives 1, where clamping
            // would give 2.
            return value >= key.low && value <= key.high ? value : current;
        case Rule::held_quietly:
            return std::clamp(value, key.low, key.high);
        case Rule::held: {
            int kept = std::clamp(value, key.low, key.high);
            // Only the returned value is corrected; the store keeps the old number until the key
            // is written, so each read before that warns again.
            if (kept != value)
                engine::Log::instance().warn("saved progress: " + name + " " + std::to_string(value) +
                                             " is out of range; " + std::to_string(kept) + " is kept");
            return kept;
        }
    }
    return value;
}

}  // namespace

int read(const engine::PreferenceStore& store, const Key& key, int current) {
    return read_named(store, key, name_of(key), current);
}

int read(const engine::PreferenceStore& store, const Key& key, AnimalKind kind) {
    // The 0 is a level to fall back on, which no per-kind row uses.
    return read_named(store, key, name_of(key, kind), 0);
}

bool is_on(const engine::PreferenceStore& store, const Key& key) {
    return read(store, key) == 1;
}

bool is_on(const engine::PreferenceStore& store, const Key& key, AnimalKind kind) {
    return read(store, key, kind) == 1;
}

bool motion_wanted(const engine::PreferenceStore& store, bool device_default) {
    // Presence is asked first because is_on alone would read an absent key as off and hide the
    // device's wish.
    return has(store, ReducedMotion) ? is_on(store, ReducedMotion) : device_default;
}

int held_count(AnimalKind kind, int count, int most) {
    // std::clamp needs its upper bound no lower than its lower one, so a negative most is raised
    // to 0. With most 10, a count of 12 becomes 10 and -2 becomes 0.
    int held = std::clamp(count, Kind_count.low, std::max(most, Kind_count.low));
    if (held != count)
        engine::Log::instance().warn(std::string("saved progress: ") + std::string(kind_name(kind)) +
                                     " count " + std::to_string(count) + " is out of range; " +
                                     std::to_string(held) + " are kept");
    return held;
}

void write(engine::PreferenceStore& store, const Key& key, int value) {
    store.set_int(name_of(key), value);
}

void write(engine::PreferenceStore& store, const Key& key, AnimalKind kind, int value) {
    store.set_int(name_of(key, kind), value);
}

std::pair<std::string, int> entry(const Key& key, int value) {
    return {name_of(key), value};
}

std::pair<std::string, int> entry(const Key& key, AnimalKind kind, int value) {
    return {name_of(key, kind), value};
}

}  // namespace saved_keys

}  // namespace farm
