/*
 * Ties the game's sounds to the synth functions that make them and keeps the clips in one shared
 * GameSounds. The first game_sounds() call runs describe(), which wraps each maker by way of
 * clip(), so no samples are rendered while the set is described. Calls are stored by kind, and
 * all() flattens the set into a list.
 */
#include "content/sounds/sounds.h"


#include "content/sounds/effects.h"
#include "content/sounds/music.h"

namespace content {

namespace {

using Maker = engine::synth::Buffer (*)();

engine::ClipRef clip(const char* name, double seconds, Maker make) {
    // The lambda copies the function pointer, so it outlives this call; synthesis and PCM
    // conversion both wait until the lambda runs.
    return engine::make_clip(name, seconds, [make] { return engine::synth::to_pcm(make()); });
}

/// The calls, by kind: the ostrich is silent.
struct KindCall {
    AnimalKind kind;
    const char* name;
    double seconds;
    Maker make;
};
constexpr KindCall kCalls[] = {
    {AnimalKind::Goose, "GooseCall", 0.6, &sound::goose_call},
    {AnimalKind::Goat, "GoatCall", 0.8, &sound::goat_call},
    {AnimalKind::Ostrich, nullptr, 0.0, nullptr},
    {AnimalKind::Pig, "PigCall", 0.55, &sound::pig_call},
    {AnimalKind::Cow, "CowCall", 1.45, &sound::cow_call},
    {AnimalKind::Horse, "HorseCall", 1.6, &sound::horse_call},
    {AnimalKind::Sheep, "SheepCall", 0.9, &sound::sheep_call},
    {AnimalKind::Chicken, "ChickenCall", 0.9, &sound::chicken_call},
};
static_assert(every_kind_once(kCalls), "every kind's call is named, or its silence");

GameSounds describe() {
    using namespace sound;
    GameSounds s;
    s.buttonClick = clip("ButtonClick", 0.08, &button_click);
    s.buttonStartDay = clip("StartDayButton", 1.1, &start_day_button);
    s.SoundOn = clip("SwitchOn", 0.5, &switch_on);
    s.SoundOff = clip("SwitchOff", 0.5, &switch_off);
    s.Buy = clip("Buy", 0.6, &buy);
    s.MoneyEnded = clip("NotEnoughMoney", 0.5, &not_enough_money);
    s.Fear = clip("Fear", 0.45, &fear);
    s.Merge = clip("Merge", 0.9, &merge);
    s.AllHome = clip("AllHome", 0.55, &all_home);
    // The slot comes from the kind, not the row's position. A null maker is skipped, leaving the
    // slot empty instead of holding a clip that would call a null pointer.
    for (const KindCall& c : kCalls)
        if (c.make) s.calls[static_cast<std::size_t>(index_of(c.kind))] = clip(c.name, c.seconds, c.make);
    s.bark = clip("Bark", 0.55, &dog_bark);
    s.DayIsActive = clip("DayMusic", day_music_seconds(), &day_music);
    s.NightIsActive = clip("NightMusic", night_music_seconds(), &night_music);
    s.FinishDay = clip("DayFinished", day_finished_seconds(), &day_finished_jingle);
    s.WolfSound = clip("WolfHowl", 4.4, &wolf_howl);
    return s;
}

}  // namespace

std::vector<engine::ClipRef> GameSounds::all() const {
    std::vector<engine::ClipRef> out = {buttonClick, buttonStartDay, SoundOn, SoundOff, Buy,
                                        MoneyEnded,  Fear,           Merge,   AllHome};
    // Drops the ostrich's empty slot: 9 effects, 7 calls and 5 others make 21 clips.
    for (const auto& c : calls)
        if (c) out.push_back(c);
    for (const auto& c : {bark, DayIsActive, NightIsActive, FinishDay, WolfSound}) out.push_back(c);
    return out;
}

const GameSounds& game_sounds() {
    // Initialised once, even if several threads make the first call together.
    static const GameSounds sounds = describe();
    return sounds;
}

}  // namespace content
