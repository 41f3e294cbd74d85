// The language chosen on the settings page is kept in the store, speaks at once at night, waits
// during a day, and is the language of the next start.
#include <gtest/gtest.h>

#include <string>

#include "content/texts.h"
#include "platform/text_table.h"
#include "platform/ui/ui.h"
#include "save/saved_keys.h"
#include "support/drawn_game.h"

namespace {

// The fixture drives a drawn game through scripted presses, then reads the result back from button
// labels, font sizes and the preference store. A choice of language or text size builds the farm
// again, so objects are looked up by name afresh for each check.
class LanguageSetting : public testing_support::DrawnGame, public testing::Test {
  protected:
    void TearDown() override {
        // The text table is one shared instance, so a language chosen in one test would otherwise
        // still be in use in the next.
        engine::TextTable::instance().use("en");
        engine::MemoryPreferenceStore none;
        content::apply_text_settings(none);  // normal text for the tests after
    }

    // Gives an empty string when the button or its text is not found, so a missing button fails
    // the comparison with the wanted label instead of dereferencing null.
    std::string label(const std::string& button) {
        engine::SceneObject* o = runner.scene()->find(button);
        if (!o) return "";
        auto* t = o->get_in_children<engine::ui::Text>(true);
        return t ? t->text : "";
    }
};

TEST_F(LanguageSetting, AChoiceAtNightIsKeptAndTheFarmSpeaksItNowAndAfterARestart) {
    open(390, 844);
    play("wait 3.5\npress StartGameOK\npress PauseButton\nwait 0.3\npress SettingsButton\nwait 0.2");
    EXPECT_EQ(label("LanguageChoice0"), "AS THE DEVICE");
    EXPECT_EQ(label("LanguageChoice2"), "Русский") << "each language is named in its own words";
    play("press LanguageChoice2\nwait 1");
    EXPECT_EQ(farm::saved_keys::read(prefs, farm::saved_keys::Language, 0), 2);
    EXPECT_EQ(label("StartDayButton"), "НАЧАТЬ ДЕНЬ") << "the farm was built again in Russian";

    // A restart reads the choice from the store.
    engine::TextTable::instance().use("en");
    // With the table put back to English first, Russian labels after this load can only come from
    // the stored choice, not from what the table still held.
    scenes.load(content::kGameScene);
    play("wait 1");
    EXPECT_EQ(label("StartDayButton"), "НАЧАТЬ ДЕНЬ");

    // Back to the device's language, which this test's locale leaves English.
    play("wait 3\npress PauseButton\nwait 0.3\npress SettingsButton\nwait 0.2\npress LanguageChoice0\nwait 1");
    // The fallback of 5 differs from the wanted 0, so this passes only if the choice of 0 was
    // really written; a missing key would read as 5.
    EXPECT_EQ(farm::saved_keys::read(prefs, farm::saved_keys::Language, 5), 0);
    EXPECT_EQ(label("StartDayButton"), "START DAY");
}

TEST_F(LanguageSetting, DuringADayTheChoicesWaitAndThePanelOpensOnItsPausePage) {
    open(390, 844, {{"TutorialEnded", 1}, {"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2}});
    play("wait 3.5\npress StartDayButton\nwait 5\npress PauseButton\nwait 0.3\npress SettingsButton\nwait 0.2");
    auto* german = runner.scene()->find("LanguageChoice5")->get<engine::ui::Button>();
    EXPECT_FALSE(german->interactable) << "a change of language would cut the day short";
    play("press PauseClose\nwait 0.2\npress PauseButton\nwait 0.2");
    EXPECT_TRUE(runner.scene()->find("PauseMainPage")->active_self());
    EXPECT_FALSE(runner.scene()->find("SettingsPage")->active_self());
    // Asks whether the key exists at all, since merely opening the settings page must not store a
    // choice.
    EXPECT_FALSE(farm::saved_keys::has(prefs, farm::saved_keys::Language));
}

TEST_F(LanguageSetting, LargeTextIsKeptAndDrawsTheTextsLargerWhereTheyHaveRoom) {
    open(390, 844);
    // Finds the object again at each call, because a pointer taken before the text size changed
    // would belong to the farm that was replaced.
    auto size_of = [this](const char* name) {
        engine::SceneObject* o = runner.scene()->find(name);
        return o ? o->get<engine::ui::Text>()->font_size : 0.f;
    };
    const float normal = size_of("PauseTitle");
    play("wait 3.5\npress StartGameOK\npress PauseButton\nwait 0.3\npress SettingsButton\nwait 0.2");
    EXPECT_EQ(label("TextSizeSwitch"), "NORMAL");
    play("press TextSizeSwitch\nwait 1");
    EXPECT_EQ(farm::saved_keys::read(prefs, farm::saved_keys::TextSize, 0), 1);
    EXPECT_NEAR(size_of("PauseTitle"), normal * content::kLargeText, 0.01f) << "the farm was built again";
    play("wait 3\npress PauseButton\nwait 0.3\npress SettingsButton\nwait 0.2");
    EXPECT_EQ(label("TextSizeSwitch"), "LARGE");
    play("press TextSizeSwitch\nwait 1");
    EXPECT_FLOAT_EQ(size_of("PauseTitle"), normal);
}

}  // namespace
