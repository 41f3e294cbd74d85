// The saved keys: every key the farm keeps in the preference store, in one table.
//
// What it holds: one `Key` row per key (or per group of per-kind keys), with the name the store
// knows it by, its type, the value an absent key reads as, the range a read value is held to, the
// component that writes it, and the rule a present value is read by.
// Who owns it: nobody at run time; the rows are constants. `Save` owns the saved progress, and the
// other writers named in the rows own their own keys, but every one of them reads and writes the
// store through the functions below, never with a name of its own.
// How to use it: `read(store, key)` (or `read(store, key, kind)` for a per-kind key) gives the value
// by the row's rule; `write` stores one; `entry` makes a (name, value) pair for a batch written in
// one transaction. To add a key, add a row here and to `all()`, and to the table the saved-keys
// test pins.
//
// The names are what saved files on players' machines hold: a name, a type or a fallback changed
// here stops old saves from opening as they were, so they never change.
#pragma once

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/kinds.h"
#include "platform/prefs.h"

namespace farm {

namespace saved_keys {

/// What a key's integer stands for.
enum class Type { Int, Bool };

/// How a present value is read (an absent key always reads as the row's `fallback`).
enum class Rule {
    as_stored,     // taken as it is
    held,          // held to the row's range; a value outside it is logged and the nearest end kept
    held_quietly,  // held to the row's range, with nothing logged
    on_off,        // on exactly when the stored value is 1
    level,         // a value in the row's range is taken; any other leaves the level in use as it was
    presence,      // only whether the key exists counts; the value is never read
};

/// One row of the table. For a per-kind row, `name` is what follows the kind's name ("_count"
/// makes "Goose_count" ... "Chicken_count").
struct Key {
    const char* name;
    Type type;
    int fallback;
    int low, high;
    const char* owner;
    Rule rule;
    bool per_kind = false;
};

// --- the saved progress and settings (owned by `Save`) ---------------------------------------------
/// The gold owned. Its fallback is the farm's starting gold, which the scene hands to `Save`; the
/// row's own fallback stands for "none given".
inline constexpr Key Gold{"Gold", Type::Int, 0, INT_MIN, INT_MAX, "Save", Rule::as_stored};
/// Booster stocks: a damaged store's negative stock would swallow the next pack bought.
inline constexpr Key Feed_bust_count{"Feed_bust_count", Type::Int, 0, 0, INT_MAX, "Save", Rule::held};
inline constexpr Key Time_bust_count{"Time_bust_count", Type::Int, 0, 0, INT_MAX, "Save", Rule::held};
/// The music and sound switches, written at once by the pause screen; absent means on.
inline constexpr Key MusicOn{"MusicOn", Type::Bool, 1, 0, 1, "Save", Rule::on_off};
inline constexpr Key SoundOn{"SoundOn", Type::Bool, 1, 0, 1, "Save", Rule::on_off};
/// The days played to their end. A day before the first cannot be: a negative one reads as 0.
inline constexpr Key Day{"Day", Type::Int, 0, 0, INT_MAX, "Save", Rule::held_quietly};
/// The graphics level: 0 low, 1 medium, 2 high.
inline constexpr Key Graphic{"Graphic", Type::Int, 1, 0, 2, "Save", Rule::level};
/// Animals owned of a kind. `Save` keeps the count as stored; the game controller, which knows the
/// kind's maximum, holds its copy to 0 ... that maximum with `held_count`.
inline constexpr Key Kind_count{"_count", Type::Int, 0, 0, INT_MAX, "Save", Rule::as_stored, true};
/// Whether the kind's paddock is bought. Read with no presence test, by `Save` and by each paddock.
inline constexpr Key Kind_paddock{"_paddock", Type::Bool, 0, 0, 1, "Save", Rule::on_off, true};
/// Products of the kind waiting for the merge board.
inline constexpr Key Kind_res{"_res", Type::Int, 0, 0, INT_MAX, "Save", Rule::held, true};

// --- keys of other rooms ----------------------------------------------------------------------------
/// Set to 1 once the tutorial pages have been read.
inline constexpr Key TutorialEnded{"TutorialEnded", Type::Int, 0, 1, 1, "Tutorial", Rule::presence};
/// Gold grants taken on the later nights, and on the first night: two of each per saved game.
/// Held so that a damaged store's negative count cannot pay grant after grant.
inline constexpr Key REWARD{"REWARD", Type::Int, 0, 0, 2, "Manager_UI", Rule::held_quietly};
inline constexpr Key GoldClickCount{"GoldClickCount", Type::Int, 0, 0, 2, "Manager_UI", Rule::held_quietly};
/// The language chosen in the settings: 0 follows the system's, 1 ... 5 are the settings' languages
/// in their order. Any other stored value follows the system's too.
inline constexpr Key Language{"Language", Type::Int, 0, 0, 5, "Pause_Ui", Rule::level};
/// The size of the interface's texts: 0 normal, 1 large.
inline constexpr Key TextSize{"TextSize", Type::Int, 0, 0, 1, "Pause_Ui", Rule::level};
/// Whether the device vibrates on a scare, a purchase, a merge, a sale and a refusal; absent is on.
inline constexpr Key Haptics{"Haptics", Type::Bool, 1, 0, 1, "Pause_Ui", Rule::on_off};
/// Whether the camera cuts and the interface fades where they would move. Absent: as the device
/// asks (see `motion_wanted`); a stored value other than 1 is off.
inline constexpr Key ReducedMotion{"ReducedMotion", Type::Bool, 0, 0, 1, "Pause_Ui", Rule::on_off};
/// The number of the merge-board action under way (0: none); see merge/board_transaction.h.
inline constexpr Key MergeBoardPending{
    "MergeBoardPending", Type::Int, 0, INT_MIN, INT_MAX, "BoardTransaction", Rule::as_stored};

/// Every row, in the order of the fields of the saved progress, then the other rooms' keys.
const std::vector<const Key*>& all();

/// The name the store knows a key by; a per-kind row needs the kind.
std::string name_of(const Key& key);
std::string name_of(const Key& key, AnimalKind kind);

/// Whether the store holds the key.
bool has(const engine::PreferenceStore& store, const Key& key);

/// The stored value read by the key's rule (0 or 1 for a switch or a presence key).
///   `current` for a level: the level kept when the stored one is out of range
int read(const engine::PreferenceStore& store, const Key& key, int current = 0);
int read(const engine::PreferenceStore& store, const Key& key, AnimalKind kind);
/// The switch's value; absent means the row's fallback.
bool is_on(const engine::PreferenceStore& store, const Key& key);
bool is_on(const engine::PreferenceStore& store, const Key& key, AnimalKind kind);

/// The reduced-motion choice: the stored one, else `device_default` (the device's own wish).
bool motion_wanted(const engine::PreferenceStore& store, bool device_default);

/// A kind's loaded count held to 0 ... `most` (a change is logged): a damaged store's negative
/// count would show "3/-2" and end the day at once, a huge one would never finish spawning.
int held_count(AnimalKind kind, int count, int most);

/// Writes one key at once.
void write(engine::PreferenceStore& store, const Key& key, int value);
void write(engine::PreferenceStore& store, const Key& key, AnimalKind kind, int value);

/// A (name, value) pair for a batch written in one transaction.
std::pair<std::string, int> entry(const Key& key, int value);
std::pair<std::string, int> entry(const Key& key, AnimalKind kind, int value);

}  // namespace saved_keys

}  // namespace farm
