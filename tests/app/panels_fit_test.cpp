// Every panel a new game meets in its first two days is whole on every supported screen, from the
// smallest square window to a wide landscape one: each control lies inside the screen, no two
// controls the player can reach on one screen overlap, the booster shop's walkthrough card leaves
// the shop's title, pictures, badges and close control clear, and every text is drawn large
// enough to read (its capitals measured on the frame the renderer is given).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_frame.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "content/scenes.h"
#include "content/texts.h"
#include "merge/file_handler.h"
#include "platform/engine.h"
#include "platform/text_table.h"
#include "platform/prefs.h"
#include "platform/render/font.h"
#include "platform/scene_manager.h"
#include "platform/text_table.h"
#include "platform/ui/ui.h"
#include "support/drawn_game.h"
#include "ui/save_notice.h"

using namespace farm;

namespace {

using namespace engine;

/// A screen size, the least height, in pixels, that an interface text's capitals may have on it,
/// and the language the game speaks.
struct Screen {
    int w, h;
    float cap_floor;
    const char* language = "en";
    bool large_text = false;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.w << "x" << s.h << " " << s.language << (s.large_text ? " large" : "");
}

/// Whether a drawn text is figures alone ("75", "3/5", "01:05", "+50", "$120"), which no language
/// writes in words.
bool figures(const std::string& text) {
    for (unsigned char c : text)
        if (!std::isdigit(c) && !std::strchr("+-/:$. ", c) && c != 0xC2 && c != 0xA0) return false;
    return true;
}

/// Chooses the language of the game about to be opened: a spoken one by the stored choice, the
/// made-up one of the fit checks by the system's locale (it is no choice of the settings).
class SpeakAs {
  public:
    explicit SpeakAs(const std::string& language, std::map<std::string, int>& saved) {
        if (const char* lang = std::getenv("LC_ALL")) kept_ = lang;
        if (language == content::kPseudoLanguage) {
            setenv("LC_ALL", "en_XA.UTF-8", 1);
            return;
        }
        for (int i = 0; i < content::kLanguageCount; ++i)
            if (language == content::kLanguageCodes[i]) saved["Language"] = i + 1;
    }
    ~SpeakAs() {
        if (kept_)
            setenv("LC_ALL", kept_->c_str(), 1);
        else
            unsetenv("LC_ALL");
        engine::TextTable::instance().use("en");
    }

  private:
    std::optional<std::string> kept_;
};

/// The share of a font's pixel size that its capitals stand tall: the top of an "H" above the
/// baseline, without the distance field's padding around the glyph.
float cap_share(const char* file) {
    std::string error;
    // Glyph boxes are whole atlas pixels: a large base size keeps that rounding small.
    auto font = Font::load(std::string(PASTURINE_FONT_DIR) + "/" + file, 160.f, &error);
    if (!font) return 0.f;
    const Glyph& g = font->glyph(U'H');
    return (g.offset.y + g.size.y - font->spread()) / font->base_size();
}

bool overlap(const ui::Rect& a, const ui::Rect& b) {
    // Rectangles that only touch (or are within a pixel of it) do not overlap.
    const float slack = 1.f;
    return a.x + a.w > b.x + slack && b.x + b.w > a.x + slack && a.y + a.h > b.y + slack &&
           b.y + b.h > a.y + slack;
}

std::string describe(const ui::Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ")-(" +
           std::to_string(int(r.x + r.w)) + ", " + std::to_string(int(r.y + r.h)) + ")";
}

class PanelsFit : public testing_support::DrawnGame, public testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        std::map<std::string, int> saved;
        speak_ = std::make_unique<SpeakAs>(GetParam().language, saved);
        if (GetParam().large_text) saved["TextSize"] = 1;
        engine::TextTable::instance().forget_given();
        open(GetParam().w, GetParam().h, saved);
        ASSERT_EQ(engine::TextTable::instance().current()->code, GetParam().language);
    }
    void TearDown() override { speak_.reset(); }
    std::unique_ptr<SpeakAs> speak_;

    /// A control the player can reach now: shown, usable or greyed, and the topmost thing under
    /// its own middle (a control under a panel's shade is not on this screen).
    struct Control {
        std::string name;
        ui::Rect rect;
    };
    static bool below(const SceneObject& o, const SceneObject& control) {
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (&t->object() == &control) return true;
        return false;
    }
    std::vector<Control> reachable_controls() {
        std::vector<Control> out;
        const Scene& scene = *runner.scene();
        auto consider = [&](const Component& c) {
            if (!c.is_active_and_enabled()) return;
            const auto* rect = c.object().get<ui::UiRect>();
            if (!rect) return;
            ui::Rect r = rect->screen_rect();
            // A control wholly off the screen is parked there (a drawer slid away), not shown.
            const Screen sz = GetParam();
            if (r.x + r.w <= 0.f || r.y + r.h <= 0.f || r.x >= float(sz.w) || r.y >= float(sz.h)) return;
            auto hits = ui::hit_test(scene, r.center());
            if (hits.empty() || !below(hits.front()->object(), c.object())) return;
            out.push_back({c.object().name, r});
        };
        for (ui::Button* b : scene.find_all<ui::Button>(false)) consider(*b);
        for (ui::Slider* s : scene.find_all<ui::Slider>(false)) consider(*s);
        return out;
    }

    /// Every reachable control inside the screen, none overlapping another, and every text of
    /// the frame with capitals at least the screen's floor.
    void whole(const std::string& what) {
        SCOPED_TRACE(what);
        const Screen sz = GetParam();
        std::vector<Control> controls = reachable_controls();
        EXPECT_FALSE(controls.empty());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ui::Rect& r = controls[i].rect;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= sz.w + 0.5f && r.y + r.h <= sz.h + 0.5f)
                << controls[i].name << " at " << describe(r) << " is not inside the screen";
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(r, controls[j].rect))
                    << controls[i].name << " at " << describe(r) << " overlaps " << controls[j].name << " at "
                    << describe(controls[j].rect);
        }
        texts_readable();
    }

    /// Every text the renderer is given on the screen has capitals no lower than the floor; gives
    /// the texts it measured.
    std::vector<std::string> texts_readable() {
        std::vector<std::string> measured;
        const Screen sz = GetParam();
        RenderFrame f = app::game_frame(*runner.scene(), sz.w, sz.h, true);
        // The texts drawn in the plain face (measured in it: the bold one is wider).
        std::set<std::string> plain;
        for (const ui::Text* t : runner.scene()->find_all<ui::Text>(false))
            if (!t->bold) plain.insert(t->text);
        for (const ui::Text* t : runner.scene()->find_all<ui::Text>(false))
            if (t->bold) plain.erase(t->text);
        for (const UiItem& it : f.ui) {
            if (it.kind != UiItem::Kind::Text || it.text.empty() || it.colour.w <= 0.01f) continue;
            Vec2 lo = it.position, hi = it.position + it.size;
            if (hi.x <= 0.f || hi.y <= 0.f || lo.x >= float(sz.w) || lo.y >= float(sz.h)) continue;
            EXPECT_GE(it.font_size * share, sz.cap_floor)
                << "\"" << it.text << "\" has capitals " << it.font_size * share << " px high";
            EXPECT_TRUE(engine::TextTable::instance().gave(it.text) || figures(it.text))
                << "\"" << it.text << "\" is drawn but is not in the table of texts";
            fits_its_box(it, plain.count(it.text) > 0);
            EXPECT_TRUE(lo.x >= -1.f && lo.y >= -1.f && hi.x <= float(sz.w) + 1.f && hi.y <= float(sz.h) + 1.f)
                << "\"" << it.text << "\" runs off the screen: its box is (" << lo.x << ", " << lo.y << ")-(" << hi.x
                << ", " << hi.y << ")";
            measured.push_back(it.text);
        }
        return measured;
    }

    /// A text's lines, wrapped as the renderer wraps them, lie inside its box: no word sticks out
    /// at a side and no line hangs below the box.
    void fits_its_box(const UiItem& it, bool plain) {
        static const std::unique_ptr<Font> bold_face = load_face("DejaVuSans-Bold.ttf");
        static const std::unique_ptr<Font> plain_face = load_face("DejaVuSans.ttf");
        const Font* face = plain ? plain_face.get() : bold_face.get();
        ASSERT_TRUE(face);
        const float slack = 2.f;
        auto lines = face->wrap(it.text, it.font_size, it.size.x);
        for (const std::string& line : lines)
            EXPECT_LE(face->measure(line, it.font_size), it.size.x + slack)
                << "\"" << line << "\" of \"" << it.text << "\" is wider than its box (" << it.size.x << " px)";
        float block = face->line_height(it.font_size) * float(lines.size() - 1) + face->ascent(it.font_size) -
                      face->descent(it.font_size);
        EXPECT_LE(block, it.size.y + slack + it.font_size * 0.25f)
            << "\"" << it.text << "\" takes " << lines.size() << " lines, " << block << " px, in a box "
            << it.size.y << " px high";
    }
    static std::unique_ptr<Font> load_face(const char* file) {
        std::string error;
        // Only the metrics matter here: a small base size loads quickly.
        return Font::load(std::string(PASTURINE_FONT_DIR) + "/" + file, 24.f, &error);
    }

    ui::Rect rect_of(const std::string& name) {
        SceneObject* o = runner.scene()->find(name);
        if (!o || !o->active_in_hierarchy()) return {};
        const auto* r = o->get<ui::UiRect>();
        return r ? r->screen_rect() : ui::Rect{};
    }

    /// The walkthrough's card shown now leaves the parts of the panel it speaks about clear.
    void card_clear(const std::string& card_name, std::initializer_list<const char*> parts) {
        SCOPED_TRACE(card_name);
        ui::Rect card = rect_of(card_name);
        ASSERT_GT(card.w, 0.f) << "the card is not shown";
        for (const char* part : parts) {
            ui::Rect r = rect_of(part);
            ASSERT_GT(r.w, 0.f) << part << " is not shown";
            EXPECT_FALSE(overlap(card, r)) << "the card at " << describe(card) << " covers " << part << " at "
                                           << describe(r);
        }
    }
    void card_clear_of_shop(int step) {
        card_clear("BoosterTutorialStep" + std::to_string(step) + "Card",
                   {"BoosterShopTitle", "BoosterShopFeedIcon", "BoosterShopTimeIcon", "BoosterShopFeedOwnedBadge",
                    "BoosterShopTimeOwnedBadge", "CloseShopButton", "BuyFeedButton", "BuyTimeButton"});
    }

    // The bold face is the kit's usual one and the plain face's capitals stand as tall; measured
    // once, on first use.
    float share = [] {
        static const float measured = cap_share("DejaVuSans-Bold.ttf");
        return measured;
    }();
};

TEST_P(PanelsFit, TheFirstTwoDaysPanelsAreWhole) {
    ASSERT_GT(share, 0.5f);
    play("wait 3.5");
    whole("the welcome");
    play("press StartGameOK\ntap-object ChickenBuyPaddockTap\ntap-object ChickenBuyAnimalTap\n"
         "tap-object ChickenBuyAnimalTap\nwait 0.6");
    whole("the first night");
    play("press StartDayButton\nwait 4");
    whole("the first day's panel");
    play("press FirstDayRight\nwait 0.3");
    whole("the first day's second page");
    play("press FirstDayOK\npress FirstDayOK\nwait 0.5");
    whole("the first day");
    play("herd Chicken 60\nwait 5");
    whole("the first day's end");
    play("press FirstDayEndContinue\nwait 0.5");
    whole("the finish screen");
    play("press FinishContinue\nwait 0.5");
    whole("the result screen");

    // The second night: the merge introduction and the board's walkthrough to its end.
    play("press ResultContinue\npress MergeButton\nwait 0.5");
    whole("the merge introduction");
    play("press MergeIntroOK\nwait 0.5");
    whole("the merge board's walkthrough");
    card_clear("MergeTutorialCard0", {"CloseMergeButton", "ProductButton_Chicken", "MergeBoard"});
    play("press ProductButton_Chicken\npress ProductButton_Chicken\nwait 0.3");
    whole("the merge board with two eggs");
    play("drag MergeCell1 MergeCell0\ndrag MergeCell0 SellButton\nwait 0.3");
    whole("the merge board's last step");
    play("press MergeTutorialOK\nwait 0.3");

    // The booster shop with its walkthrough card over it.
    play("press RewardButton\npress RewardButton\npress ShopButton\nwait 0.5");
    whole("the booster shop");
    card_clear_of_shop(3);
    play("press BuyFeedButton\nwait 0.3");
    card_clear_of_shop(4);
    play("press BuyTimeButton\nwait 0.3");
    card_clear_of_shop(5);
    play("press CloseShopButton\nwait 0.3");

    // The pause panel, its settings and the how-to-play pages.
    play("press PauseButton\nwait 0.5");
    whole("the pause panel");
    play("press SoundSwitch\npress QualityLow\nwait 0.2");
    whole("the settings changed");
    play("press SettingsButton\nwait 0.3");
    whole("the settings page");
    play("press MotionSwitch\nwait 0.2");
    whole("the settings page with reduced motion");
    play("press MotionSwitch\npress SettingsBack\nwait 0.2");
    play("press TutorialButton\nwait 0.5");
    for (int page = 0; page < 5; ++page) {
        whole("the how-to-play page " + std::to_string(page));
        if (page < 4) play("press TutorialRight\nwait 0.2");
    }
    play("press TutorialExit\npress ResumeButton\nwait 0.3");

    // The second day: its panels and the booster inventory.
    play("press StartDayButton\nwait 5");
    whole("the second day's panel");
    play("press SecondDayOK\nwait 0.3\npress BoosterPanelButton\nwait 0.5");
    whole("the second day's boosters");
    // The day's walkthrough asks for the clock: its card leaves the open drawer whole.
    card_clear("BoosterFieldStep1Card", {"BoosterPanel", "DayHud", "PauseButton"});

    // The notice of a save that failed, over whatever is open.
    SceneObject* notice = runner.scene()->find("SaveNotice");
    ASSERT_TRUE(notice);
    notice->set_active(true);
    std::vector<std::string> shown = texts_readable();
    EXPECT_NE(std::find(shown.begin(), shown.end(), engine::text(Save_notice::kWriteFailedId)), shown.end());
}

/// Every screen in English, and the four sizes the game is judged at in every other language and
/// in the made-up longer one, and in every language again with large text on the two smallest.
std::vector<Screen> screens_and_languages() {
    std::vector<Screen> out = {Screen{390, 844, 10.f}, Screen{720, 1280, 10.f}, Screen{844, 390, 8.f},
                               Screen{1280, 720, 8.f}, Screen{360, 360, 8.f}};
    std::vector<const char*> languages(std::begin(content::kLanguageCodes), std::end(content::kLanguageCodes));
    languages.push_back(content::kPseudoLanguage);
    for (const char* language : languages)
        for (Screen s : {Screen{390, 844, 10.f}, Screen{720, 1280, 10.f}, Screen{1280, 720, 8.f},
                         Screen{360, 360, 8.f}}) {
            if (std::string(language) == "en") continue;  // among the screens above
            s.language = language;
            out.push_back(s);
        }
    // Large text where room is least: the upright phone and the small square.
    for (const char* language : languages)
        for (Screen s : {Screen{390, 844, 10.f}, Screen{360, 360, 8.f}}) {
            s.language = language;
            s.large_text = true;
            out.push_back(s);
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelsFit, testing::ValuesIn(screens_and_languages()),
                         [](const testing::TestParamInfo<Screen>& i) {
                             std::string name = std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                             if (std::string(i.param.language) != "en") name += "_" + std::string(i.param.language);
                             if (i.param.large_text) name += "_large";
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
