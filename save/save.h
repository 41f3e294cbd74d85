// The player's saved progress and settings.
//
// `Save` is the single owner of what the preference store keeps for the farm: gold, the day reached,
// the animals, paddocks and products of every kind, the booster stocks, and the music, sound and
// graphics settings. When the game scene is created, `CheckSave` loads every key into the static copy
// below; from then on the other components read that copy through the getters and put values back
// through the setters, and only the explicit write operations reach the store.
//
// The copy is static: one for the whole process, so it survives a reload of the scene, and every
// creation of the component reloads it from the store.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/kinds.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace farm {

class Save : public engine::Component {
  public:
    // --- the in-memory copy ----------------------------------------------------------------------
    inline static int Gold = 0;
    inline static int Feed_bust_count = 0;
    inline static int Time_bust_count = 0;
    inline static bool MusicOn = false;
    inline static bool AnimalsSoundOn = false;
    inline static int Day = 0;
    inline static int Graphic = 0;

    inline static int Goose_count = 0;
    inline static int Goat_count = 0;
    inline static int Ostrich_count = 0;
    inline static int Pig_count = 0;
    inline static int Cow_count = 0;
    inline static int Horse_count = 0;
    inline static int Sheep_count = 0;
    inline static int Chicken_count = 0;

    inline static bool Goose_paddock = false;
    inline static bool Goat_paddock = false;
    inline static bool Ostrich_paddock = false;
    inline static bool Pig_paddock = false;
    inline static bool Cow_paddock = false;
    inline static bool Horse_paddock = false;
    inline static bool Sheep_paddock = false;
    inline static bool Chicken_paddock = false;

    inline static int Goose_res = 0;
    inline static int Goat_res = 0;
    inline static int Ostrich_res = 0;
    inline static int Pig_res = 0;
    inline static int Cow_res = 0;
    inline static int Horse_res = 0;
    inline static int Sheep_res = 0;
    inline static int Chicken_res = 0;

    // --- the component ---------------------------------------------------------------------------
    /// The game controller copies the loaded values at its own creation, so the progress has to be
    /// loaded first: lower creation orders are created first, and the default is 0.
    static constexpr int kCreationOrder = -100;
    int creation_order() const override { return kCreationOrder; }

    /// The gold a new game starts with (the farm's numbers, set by the scene).
    int startingGold = 0;

    /// Binds the scene's preference store and loads the progress from it.
    void on_create() override;
    /// Drops the binding this component made, so nothing is written through a store that may be gone.
    ~Save() override;

    /// The store the static operations use; the component binds the engine's store at its creation.
    /// Tests may bind their own. Null unbinds: the operations then work on an empty store of their
    /// own, in memory, and warn once, rather than lose track of the player's progress silently.
    ///   `store` the preference store to read and write (not owned), or null
    ///   `starting_gold` the gold a load gives when the store holds none
    static void Bind(engine::PreferenceStore* store, int starting_gold = 0);

    // --- loading ---------------------------------------------------------------------------------
    /// Loads every key of the saved progress into the copy, and writes the paddock keys back.
    /// Product counts and booster stocks are held to 0 … the largest int (the change is logged).
    static void CheckSave();

    // --- getters: the values of the copy ---------------------------------------------------------
    static int Gold_Get() { return Gold; }
    static int Feed_bust_count_Get() { return Feed_bust_count; }
    static int Time_bust_count_Get() { return Time_bust_count; }
    static bool MusicOn_Get() { return MusicOn; }
    static bool AnimalsSoundOn_Get() { return AnimalsSoundOn; }
    static int Day_Get() { return Day; }
    static int Graphic_Get() { return Graphic; }

    static int Goose_count_Get() { return Goose_count; }
    static int Goat_count_Get() { return Goat_count; }
    static int Ostrich_count_Get() { return Ostrich_count; }
    static int Pig_count_Get() { return Pig_count; }
    static int Cow_count_Get() { return Cow_count; }
    static int Horse_count_Get() { return Horse_count; }
    static int Sheep_count_Get() { return Sheep_count; }
    static int Chicken_count_Get() { return Chicken_count; }

    static bool Goose_paddock_Get() { return Goose_paddock; }
    static bool Goat_paddock_Get() { return Goat_paddock; }
    static bool Ostrich_paddock_Get() { return Ostrich_paddock; }
    static bool Pig_paddock_Get() { return Pig_paddock; }
    static bool Cow_paddock_Get() { return Cow_paddock; }
    static bool Horse_paddock_Get() { return Horse_paddock; }
    static bool Sheep_paddock_Get() { return Sheep_paddock; }
    static bool Chicken_paddock_Get() { return Chicken_paddock; }

    static int Goose_res_Get() { return Goose_res; }
    static int Goat_res_Get() { return Goat_res; }
    static int Ostrich_res_Get() { return Ostrich_res; }
    static int Pig_res_Get() { return Pig_res; }
    static int Cow_res_Get() { return Cow_res; }
    static int Horse_res_Get() { return Horse_res; }
    static int Sheep_res_Get() { return Sheep_res; }
    static int Chicken_res_Get() { return Chicken_res; }

    // --- setters: the copy only; the store follows at the next SaveStats ------------------------
    static void Save_Gold(int value) { Gold = value; }
    static void Save_Feed_bust(int value) { Feed_bust_count = value; }
    static void Save_Time_bust(int value) { Time_bust_count = value; }
    static void Save_Day(int value) { Day = value; }

    static void Save_Goose_count(int value) { Goose_count = value; }
    static void Save_Goat_count(int value) { Goat_count = value; }
    static void Save_Ostrich_count(int value) { Ostrich_count = value; }
    static void Save_Pig_count(int value) { Pig_count = value; }
    static void Save_Cow_count(int value) { Cow_count = value; }
    static void Save_Horse_count(int value) { Horse_count = value; }
    static void Save_Sheep_count(int value) { Sheep_count = value; }
    static void Save_Chicken_count(int value) { Chicken_count = value; }

    static void Save_Goose_res(int value) { Goose_res = value; }
    static void Save_Goat_res(int value) { Goat_res = value; }
    static void Save_Ostrich_rest(int value) { Ostrich_res = value; }
    static void Save_Pig_res(int value) { Pig_res = value; }
    static void Save_Cow_res(int value) { Cow_res = value; }
    static void Save_Chicken_res(int value) { Chicken_res = value; }
    static void Save_Sheep_res(int value) { Sheep_res = value; }
    static void Save_Horse_res(int value) { Horse_res = value; }

    // --- writing the store -----------------------------------------------------------------------
    /// Writes gold, both booster stocks, the day, the eight counts and the eight products, all in one
    /// batch: a crash can never leave gold spent while the purchase it paid for is unrecorded.
    /// The settings and the paddock flags are not part of it.
    static void SaveStats();
    /// `SaveStats` with further keys in the same batch, for actions that change more than the
    /// twenty values (a paddock bought, a reward counted): the store then holds all of it or none.
    ///   `with` the further keys and values
    static void SaveStats(const std::vector<std::pair<std::string, int>>& with);

    // --- per-kind access to the copy -------------------------------------------------------------
    static int& count_of(AnimalKind kind);
    static int& res_of(AnimalKind kind);
    static bool paddock_of(AnimalKind kind);

    /// Writes the music switch at once; the field keeps the value of the last load.
    ///   `sound` whether music is switched on
    static void MusicSave(bool sound);
    /// Writes the sound switch at once; the field `AnimalsSoundOn` keeps the value of the last load.
    ///   `sound` whether animal and effect sounds are switched on
    static void SoundSave(bool sound);
    /// Sets `Graphic` and writes it to the store at once.
    ///   `value` the graphics level: 0 low, 1 medium, 2 high
    static void GraphicSave(int value);

    /// Each writes the kind's paddock key at once; the field keeps the value of the last load.
    ///   `IsActive` whether the kind's paddock has been bought
    static void Goose_paddockSave(bool IsActive) { paddock_save(AnimalKind::Goose, IsActive); }
    static void Goat_paddockSave(bool IsActive) { paddock_save(AnimalKind::Goat, IsActive); }
    static void Ostrich_paddockSave(bool IsActive) { paddock_save(AnimalKind::Ostrich, IsActive); }
    static void Pig_paddockSave(bool IsActive) { paddock_save(AnimalKind::Pig, IsActive); }
    static void Cow_paddockSave(bool IsActive) { paddock_save(AnimalKind::Cow, IsActive); }
    static void Horse_paddockSave(bool IsActive) { paddock_save(AnimalKind::Horse, IsActive); }
    static void Sheep_paddockSave(bool IsActive) { paddock_save(AnimalKind::Sheep, IsActive); }
    static void Chicken_paddockSave(bool IsActive) { paddock_save(AnimalKind::Chicken, IsActive); }
    /// Writes a kind's paddock key at once, as the named writers above do.
    static void paddock_save(AnimalKind kind, bool IsActive);

    /// Deletes every key of the preference store, the saved progress and everything else kept there
    /// (tutorial and reward flags). The copy is left as it is; the defaults take effect at the next load.
    static void DeleteAllKeys();

    /// Where each kind's counts, paddock flags and products live in the copy, by kind.
    static const PerKind<int*> count_fields;
    static const PerKind<bool*> paddock_fields;
    static const PerKind<int*> res_fields;

  private:
    static engine::PreferenceStore& store();

    inline static engine::PreferenceStore* store_ = nullptr;
    inline static int starting_gold_ = 0;
    engine::PreferenceStore* bound_ = nullptr;  // what this component bound, to undo at its end
};

inline constexpr PerKind<int*> Save::count_fields = one_per_kind(
    &Save::Goose_count, &Save::Goat_count, &Save::Ostrich_count, &Save::Pig_count,
    &Save::Cow_count, &Save::Horse_count, &Save::Sheep_count, &Save::Chicken_count);

inline constexpr PerKind<bool*> Save::paddock_fields = one_per_kind(
    &Save::Goose_paddock, &Save::Goat_paddock, &Save::Ostrich_paddock, &Save::Pig_paddock,
    &Save::Cow_paddock, &Save::Horse_paddock, &Save::Sheep_paddock, &Save::Chicken_paddock);

inline constexpr PerKind<int*> Save::res_fields = one_per_kind(
    &Save::Goose_res, &Save::Goat_res, &Save::Ostrich_res, &Save::Pig_res,
    &Save::Cow_res, &Save::Horse_res, &Save::Sheep_res, &Save::Chicken_res);

}  // namespace farm
