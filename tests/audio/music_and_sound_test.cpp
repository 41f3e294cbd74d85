// The music across a day, the sound switch and the saved settings, heard through the recording
// sound device of the headless game.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/music.h"
#include "audio/sound_controller.h"
#include "game/sun.h"
#include "herd/animal_paddock.h"
#include "herd/dogs_patroling.h"
#include "herd/player.h"
#include "support/audio.h"
#include "support/game_fixture.h"
#include "ui/pause_ui.h"

using namespace farm;

using testing_support::GameFixture;
using testing_support::heard;
using testing_support::heard_on;
using GameState = Game_controller::State;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class SoundGame : public GameFixture {
  protected:
    // The clock is read after start() so that later times count from this scene; the
    // saved-switches test starts several games on one fixture, and each needs its own zero.
    void start_game(std::initializer_list<std::pair<const char*, int>> stored) {
        start(stored);
        started_at = audio().now();
    }
    const engine::NullAudio& audio() const { return engine.null_audio(); }
    /// When (seconds since the scene started) the music output was last heard starting `clip`.
    double music_started(const engine::ClipRef& clip) const {
        // The -1 stays when no matching start was heard. No expected time lies near it, so a
        // missing clip fails the comparison instead of passing.
        double at = -1.0;
        for (const auto& e : audio().record())
            if (testing_support::is_play(e) && e.heard && e.clip == clip && e.output_name == "Music")
                at = e.at - started_at;
        return at;
    }
    /// Seconds since the scene started, now.
    double now() const { return audio().now() - started_at; }
    Pause_Ui& pause() { return *scene().find_first<Pause_Ui>(); }
    Dogs_Patroling& add_dog() {
        auto& dog = scene().create("Dog").add<Dogs_Patroling>();
        // The dog is made by hand, so it is also entered by hand in the controller's list. The
        // controller holds a bare pointer, while the scene keeps the dog.
        SoundController::_instance->dogs.push_back(&dog);
        return dog;
    }
    std::vector<Player*> animals() { return scene().find_all<Player>(); }

    double started_at = 0.0;
};

}  // namespace

TEST_F(SoundGame, TheMusicFollowsADayFromNightToDayToTheJingleAndTheHowl) {
    // Day 3 lies past the guided first days, so the day timer can run to its end here.
    start_game({{"Chicken_paddock", 1}, {"Chicken_count", 2}, {"Day", 3}});
    Music& music = *Music::_instance;
    Sun& sun = *Sun::_instance;
    // Lamps of the yard (the headless scene has no dressing): they light the night the scene opens in.
    for (int i = 0; i < 2; ++i) sun.lamps.push_back(&scene().create("Lamp").add<engine::Light>());

    // Three seconds leave half a second of margin after the expected start at 2.5 s.
    seconds(3.0);
    EXPECT_NEAR(music_started(music.NightIsActive), 2.5, 2 * kFrame) << "the night music starts 2.5 s in";
    EXPECT_TRUE(music._audioSource->loop);

    Game_controller& gc = controller();
    gc.SwitchState();
    // Both this and music_started() count from the scene's start, so their difference is the delay
    // after the press.
    const double pressed = now();
    // The first stop, 1.5 s after the press, falls between the sunrise at 1.0 s and the day music
    // at 3.3 s, so the lamps can be caught still lit. The next 2.0 s reach 3.5 s, just past the
    // music's start.
    seconds(1.5);
    ASSERT_TRUE(sun._animator->get_bool("DayStart"));
    EXPECT_FALSE(sun._animator->get_bool("DayEnd"));
    EXPECT_TRUE(sun.lamps[0]->enabled()) << "the lamps stay on until the sun is up";
    seconds(2.0);
    EXPECT_NEAR(music_started(music.DayIsActive) - pressed, 1.0 + 2.3, 2 * kFrame)
        << "the day music starts 2.3 s after the sunrise";
    for (const auto& lamp : sun.lamps) EXPECT_FALSE(lamp->enabled());

    ASSERT_TRUE(gc.DayIsActive) << "from the third day on the timer runs once the camera has arrived";
    // The timer counts up to Day_length. The 0.01 s left is shorter than one frame (about 0.0167
    // s), so the day ends within the two frames that follow.
    gc.timer = static_cast<float>(gc.Day_length) - 0.01f;
    frames(2);
    const double ended = now();
    EXPECT_NEAR(music_started(music.FinishDay), ended, 2 * kFrame) << "the jingle plays as the day ends";
    EXPECT_FALSE(music._audioSource->is_playing()) << "the jingle has stopped the day music";
    EXPECT_TRUE(sun._animator->get_bool("DayEnd"));
    EXPECT_FALSE(sun._animator->get_bool("DayStart"));
    // The stops are timed from the day's end: 2.4 s is just past the lamps at 2.3 s, and the
    // further 0.5 s makes 2.9 s, just past the howl at 2.7 s.
    seconds(2.4);
    for (const auto& lamp : sun.lamps) EXPECT_TRUE(lamp->enabled()) << "the lamps come on 2.3 s after the end";
    seconds(0.5);
    ASSERT_EQ(gc.state, GameState::Finish);
    EXPECT_NEAR(music_started(music.WolfSound) - ended, 2.7, 3 * kFrame) << "the howl opens the finish screen";
    // The howl first cuts what plays on the music's output.
    const auto& record = audio().record();
    // The search runs from the newest event backwards. In reverse iterators howl + 1 is therefore
    // the event recorded just before the howl, and the second search finds the closest earlier one
    // on the music output.
    auto howl = std::find_if(record.rbegin(), record.rend(), [&](const auto& e) { return e.clip == music.WolfSound; });
    ASSERT_NE(howl, record.rend());
    auto before = std::find_if(howl + 1, record.rend(), [](const auto& e) { return e.output_name == "Music"; });
    ASSERT_NE(before, record.rend());
    EXPECT_EQ(before->kind, engine::AudioEvent::Kind::Stop);

    // No time runs between these two calls and the list below, so the closing NightMusic has to
    // start within the calls, without the 2.5 s wait of the opening.
    gc.SwitchState();
    gc.SwitchState();
    EXPECT_EQ(gc.state, GameState::InMenu);
    EXPECT_EQ(heard_on(audio(), "Music"),
              (std::vector<std::string>{"NightMusic", "DayMusic", "DayFinished", "WolfHowl", "NightMusic"}));
}

TEST_F(SoundGame, TheSoundSwitchSilencesTheEffectsEveryAnimalAndEveryDog) {
    start_game({{"Chicken_paddock", 1}, {"Chicken_count", 2}, {"Goose_paddock", 1}, {"Goose_count", 1}});
    frames(2);
    Dogs_Patroling& dog = add_dog();
    SoundController& sounds = *SoundController::_instance;
    const engine::AudioSource& effects = *sounds._audioSource;
    // Two chickens and one goose. Without this check the loops over animals() could run over an
    // empty list and pass.
    ASSERT_EQ(animals().size(), 3u);

    pause().SoundOnOff();
    EXPECT_TRUE(effects.mute());
    for (Player* a : animals()) EXPECT_FALSE(a->soundIsOn) << kind_name(a->animalType);
    EXPECT_FALSE(dog.SoundIsOn);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(prefs.get_int("SoundOn", -1), 0);
    EXPECT_EQ(pause().sound->text, "OFF");
    sounds.Fearing();
    EXPECT_EQ(heard(audio(), sounds.Fear), 0) << "a muted effect is not heard";

    pause().SoundOnOff();
    EXPECT_FALSE(effects.mute());
    for (Player* a : animals()) EXPECT_TRUE(a->soundIsOn) << kind_name(a->animalType);
    EXPECT_TRUE(dog.SoundIsOn);
    EXPECT_EQ(prefs.get_int("SoundOn", -1), 1);
    EXPECT_EQ(pause().sound->text, "ON");
    // The on click starts while the output is still muted and is heard as it is unmuted.
    EXPECT_EQ(testing_support::started(audio(), sounds.SoundOn), 1) << "turning sound on clicks";
    sounds.Fearing();
    // The count covers the whole record. It is 1 and not 2 because the call made while muted was
    // not heard.
    EXPECT_EQ(heard(audio(), sounds.Fear), 1);
}

TEST_F(SoundGame, TheSavedSwitchesDecideWhatIsHeardFromTheStart) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, int>> stored;
        bool sound, music;
    } cases[] = {
        {"a first run, with no keys", {}, true, true},
        {"sound stored as 0", {{"SoundOn", 0}}, false, true},
        {"music stored as 0", {{"MusicOn", 0}}, true, false},
        {"any other value is off", {{"SoundOn", 2}, {"MusicOn", 5}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store and one record. A switch turned on at the end of a case writes
        // its key, and earlier sounds would add to the counts, so both are emptied before the next
        // game starts.
        prefs.delete_all();
        engine.null_audio().clear_record();
        start_game(c.stored);
        Dogs_Patroling& dog = add_dog();
        seconds(3.0);
        Music& music = *Music::_instance;
        SoundController& sounds = *SoundController::_instance;
        // A switch stored as off leaves the output disabled, whereas the pause screen's switch
        // mutes it while the game runs; hence enabled() here and mute() in the other tests.
        EXPECT_EQ(music._audioSource->enabled(), c.music);
        EXPECT_EQ(sounds._audioSource->enabled(), c.sound);
        EXPECT_EQ(heard(audio(), music.NightIsActive), c.music ? 1 : 0);
        EXPECT_EQ(pause().sound->text, c.sound ? "ON" : "OFF");
        EXPECT_EQ(pause().music->text, c.music ? "ON" : "OFF");
        EXPECT_EQ(dog.SoundIsOn, c.sound) << "the dogs bark from the start when sound is on";
        sounds.ClickButton();
        EXPECT_EQ(heard(audio(), sounds.buttonClick), c.sound ? 1 : 0);

        // An output kept off at start sounds again once it is switched on.
        if (!c.music) {
            pause().MusicOnOff();
            // Nothing was heard by the check above and no frame has run since, so the switch
            // itself must start the music.
            EXPECT_EQ(heard(audio(), music.NightIsActive), 1) << "the night music starts";
            EXPECT_EQ(prefs.get_int("MusicOn", -1), 1);
        }
        if (!c.sound) {
            pause().SoundOnOff();
            sounds.ClickButton();
            // The click made while the output was disabled does not count, so only this second one
            // does.
            EXPECT_EQ(heard(audio(), sounds.buttonClick), 1);
        }
    }
}

TEST_F(SoundGame, MusicOffMutesTheMusicAndOnBringsItBack) {
    start_game({});
    seconds(3.0);
    engine::AudioSource& out = *Music::_instance->_audioSource;
    pause().MusicOnOff();
    EXPECT_TRUE(out.mute());
    EXPECT_TRUE(out.is_playing()) << "muted music runs on unheard";
    EXPECT_EQ(prefs.get_int("MusicOn", -1), 0);
    EXPECT_EQ(pause().music->text, "OFF");
    EXPECT_EQ(heard(audio(), SoundController::_instance->SoundOff), 1) << "the switch clicks off";
    pause().MusicOnOff();
    EXPECT_FALSE(out.mute());
    // A restart would record a second start. The count staying at 1 shows that the clip played on
    // through the mute.
    EXPECT_EQ(heard(audio(), Music::_instance->NightIsActive), 1) << "unmuted, the same music goes on";
    EXPECT_EQ(pause().music->text, "ON");
}

TEST_F(SoundGame, EveryButtonOfTheScreensClicksAndTheStartDayButtonHasItsOwnSound) {
    start_game({{"Chicken_paddock", 1}, {"Chicken_count", 2}, {"Day", 3}});
    seconds(3.0);
    SoundController& sounds = *SoundController::_instance;
    auto button = [&](const char* name) { return scene().find(name)->get<engine::ui::Button>(); };
    button("ShopButton")->click();
    EXPECT_EQ(heard(audio(), sounds.buttonClick), 1);
    button("CloseShopButton")->click();
    button("StartDayButton")->click();
    EXPECT_EQ(heard(audio(), sounds.buttonStartDay), 1);
    // Opening and closing the shop make the two clicks; the start-day button adds none to this
    // count.
    EXPECT_EQ(heard(audio(), sounds.buttonClick), 2);
    button("SoundSwitch")->click();
    EXPECT_EQ(heard(audio(), sounds.buttonClick), 2) << "the switches play their own on and off sounds";
}
