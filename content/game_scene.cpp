// The game scene: what stands on the farm and how its components are wired together.
#include <string>

#include "audio/music.h"
#include "audio/sound_controller.h"
#include "content/game_pack.h"
#include "content/save_notice_view.h"
#include "tutorials/bust_tutorial.h"
#include "merge/allert_show_button.h"
#include "ui/finish_ui.h"
#include "ui/in_game_ui.h"
#include "ui/inventory_container.h"
#include "ui/manager_ui.h"
#include "ui/result_ui.h"
#include "ui/switch_button.h"
#include "content/art/farm_dressing.h"
#include "content/audio_setup.h"
#include "content/pause_screen.h"
#include "content/camera_rig.h"
#include "content/economy.h"
#include "content/farm.h"
#include "content/game_pack.h"
#include "content/game_services.h"
#include "content/kind_marks_view.h"
#include "content/farm_layout.h"
#include "content/scenes.h"
#include "content/screens.h"
#include "content/texts.h"
#include "content/tutorial_pages.h"
#include "content/ui_motion.h"
#include "game/container.h"
#include "game/display_shop_image.h"
#include "game/game_controller.h"
#include "game/manager_panel.h"
#include "game/shop_in_game.h"
#include "game/sun.h"
#include "herd/animal_paddock.h"
#include "input/camera_animation.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "input/screen_tap_target.h"
#include "input/start_day_anim_panel.h"
#include "merge/merge_ui.h"
#include "platform/physics/collider.h"
#include "platform/engine.h"
#include "platform/nav/nav_system.h"
#include "platform/scene_manager.h"
#include "content/sounds/sounds.h"
#include "platform/screen_size_floor.h"
#include "platform/ui/hint_motion.h"
#include "platform/ui/one_hint_at_a_time.h"
#include "platform/ui/ui.h"
#include "save/save.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/action_feedback.h"
#include "ui/finish_ui.h"
#include "ui/manager_ui.h"
#include "platform/text_table.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

// The economy's assets live as long as the program; the scene only refers to them.
const AnimalPrice kAnimalPrice = animal_prices();
const Max_animals kMaxAnimals = animal_maxima();
const PaddockPrice kPaddockPrice = paddock_prices();
const Busters_price kBustersPrice = booster_prices();
const Farm_numbers kFarmNumbers = farm_numbers();

/// The smallest text on a sign, metres: the one that must stay legible.
constexpr float kSignSmallestText = 0.62f;

/// How wide a line of the signs' bold text is, in font sizes, measured with the font the farm is
/// drawn with (only a run that draws asks: asking makes the art's first pieces).
float bold_text_width(std::string_view text) {
    const engine::RenderAssets& assets = art::game_assets_so_far();
    const engine::FontId bold = assets.find_font("bold");
    const engine::Font* font = bold ? assets.font(bold) : nullptr;
    return font ? font->measure(text, 1.f) : 0.75f * float(text.size());
}

// The shop sign at a paddock's gate: three views, only one shown at a time.
void build_sign(engine::Scene& s, const layout::PaddockSpot& spot, AnimalPaddock& paddock, Manager_panel& panel,
                Game_controller& gc) {
    std::string kind(kind_name(spot.kind));
    // Large text draws a view's texts larger as a whole, lines, gaps and the kind's picture alike,
    // where the sign has room: the texts' floor then holds the larger texts, so on a screen where
    // the floor sets their size (a phone, whose signs stand close) they stay as large as it asks.
    // The board and its tap area keep their size.
    const float large = text_scale();
    auto& sign = s.create(kind + "Sign", &paddock.transform());
    sign.transform().local_position = layout::kSignSpot;
    // The signs belong to the shop panel, which hides them all while a day runs.
    sign.transform().set_parent(&panel.transform(), true);
    auto& shop = sign.add<DisplayShopImage>();
    auto& floor = sign.add<engine::ScreenSizeFloor>();
    floor.reference_height = kSignSmallestText;
    floor.min_pixels = layout::kLegibleTextPixels;
    floor.max_scale = layout::kSignGrowth;
    // A view holds its tap area, as big as the board, and its texts, which grow on their own
    // beyond what the board may (the tap area keeps clear of the next sign's).
    struct View {
        engine::SceneObject* object;
        engine::SceneObject* texts;
    };
    auto view = [&](const std::string& name) -> View {
        auto& v = s.create(kind + name, &sign.transform());
        v.transform().local_position = {0.f, layout::kSignBoardHeight, 0.f};
        auto& t = s.create(kind + name + "Texts", &v.transform());
        auto& grow = t.add<engine::ScreenSizeFloor>();
        grow.reference_height = kSignSmallestText * large;
        grow.min_pixels = layout::kSignTextPixels;
        grow.for_short_side = layout::kPhoneShortSide;
        return {&v, &t};
    };
    // Where a hint points at the sign: just under its lowest line of text, which grows like the
    // texts do (a marker of its own, as a hidden view's texts do not follow the camera).
    auto& pointer = s.create(kind + "SignPointer", &sign.transform());
    pointer.transform().local_position = {0.f, layout::kSignBoardHeight, 0.f};
    auto& follow = pointer.add<engine::ScreenSizeFloor>();
    follow.reference_height = kSignSmallestText * large;
    follow.min_pixels = layout::kSignTextPixels;
    follow.for_short_side = layout::kPhoneShortSide;
    // On the board, just under the count: a press where the finger points buys.
    s.create(kind + "SignPointerTip", &pointer.transform()).transform().local_position = {0.f, -0.62f * large, 0.f};
    View buy_paddock = view("BuyPaddockView");
    View buy_animal = view("BuyAnimalView");
    View max_view = view("MaxView");
    shop.BuyPaddock_panel = buy_paddock.object;
    shop.BuyAnimal_panel = buy_animal.object;
    shop.MaxAnimalCount_panel = max_view.object;

    // The texts stand on the board facing the camera, drawn over the scene so no board or fence
    // hides them.
    auto text = [&](const View& parent, const std::string& name, Vec2 at, engine::ui::TextAlign align,
                    float height) -> engine::ui::WorldText& {
        auto& o = s.create(name, &parent.texts->transform());
        o.transform().local_position = {0.f, 0.f, 0.3f};
        auto& t = o.add<engine::ui::WorldText>();
        t.facing_offset = at * large;
        t.height = height * large;
        t.align = align;
        t.on_top = true;
        return t;
    };
    // A view's purchase is taken anywhere over its board and its texts as the player sees them,
    // however thin the board looks from the camera's angle.
    auto tappable = [&](const View& parent, bool is_paddock,
                        std::initializer_list<engine::ui::WorldText*> texts) {
        auto& t = s.create(kind + (is_paddock ? "BuyPaddockTap" : "BuyAnimalTap"), &parent.object->transform());
        t.transform().local_position = {0.f, 0.f, 0.f};
        auto& box = t.add<engine::BoxCollider>();
        box.size = {2.f * layout::kSignHalfWidth - 0.2f, 1.5f, 0.6f};
        auto& target = t.add<ScreenTapTarget>();
        const float half_w = layout::kSignHalfWidth, half_h = layout::kSignBoardHalfHeight;
        target.corners = {
            {-half_w, -half_h, 0.f}, {half_w, -half_h, 0.f}, {-half_w, half_h, 0.f}, {half_w, half_h, 0.f}};
        for (engine::ui::WorldText* text : texts) target.texts.push_back(text);
        // A headless run makes no art, so it has no font to measure with: the target guesses.
        if (!s.engine().headless) target.text_width = bold_text_width;
        auto& shop_part = t.add<ShopInGame>();
        shop_part.gameController = &gc;
        shop_part.isPaddock = is_paddock;
        shop_part.type = spot.kind;
    };
    // Two short lines: the price (after its coin) over the count.
    using engine::ui::TextAlign;
    const Vec2 upper{-0.1f, 0.28f}, lower{0.f, -0.28f};
    constexpr float kTextsStart = -0.75f;
    // The paddock's price starts where an animal's price's coin does, so the kind's picture to
    // the left of both stands the same small way off whatever the price's width.
    auto& paddock_price =
        text(buy_paddock, kind + "PaddockPriceText", {kTextsStart, 0.f}, TextAlign::Left, kSignSmallestText);
    tappable(buy_paddock, true, {&paddock_price});
    auto& animal_price = text(buy_animal, kind + "AnimalPriceText", upper, TextAlign::Left, kSignSmallestText);
    auto& count_a = text(buy_animal, kind + "AnimalCountText", lower, TextAlign::Center, kSignSmallestText);
    tappable(buy_animal, false, {&animal_price, &count_a});
    auto& count_m = text(max_view, kind + "MaxCountText", lower, TextAlign::Center, kSignSmallestText);
    text(max_view, kind + "MaxText", {0.f, upper.y}, TextAlign::Center, kSignSmallestText).text = engine::text("max");

    Manager_panel::KindView v = panel.view(spot.kind);
    *v.price = &animal_price;
    *v.paddock_price = &paddock_price;
    v.counts->push_back(&count_a);
    v.counts->push_back(&count_m);
    *v.panel = &shop;
    // The kind's picture beside a view's texts is part of the sign the player presses.
    for (const HungPicture& hung : hang_kind_picture(s, sign, spot.kind))
        for (engine::Transform* part : hung.view->transform().children())
            if (auto* target = part->object().get<ScreenTapTarget>()) target->pictures.push_back(hung.picture);
}

}  // namespace

namespace {

// What the steps of the game scene's build hand on to each other.
struct GameBuild {
    Container* c = nullptr;
    SoundController* sounds = nullptr;
    Music* music = nullptr;
    Sun* sun = nullptr;
    Game_controller* gc = nullptr;
};

void build_registry(engine::Scene& s, GameBuild& b) {
    // Every text the scene draws is made in the language chosen now.
    apply_text_settings(s.engine().prefs());
    // The saved progress is created before everything that reads it (its creation order).
    s.create("Save").add<Save>().startingGold = kFarmNumbers.starting_gold;
    s.create("EventSystem").add<engine::ui::EventSystem>();
    Music& music = build_music(s);
    SoundController& sounds = build_sound_controller(s);
    auto& sun_object = s.create("Sun");
    Sun& sun = sun_object.add<Sun>();
    sun._animator = &sun_object.add<engine::Animator>();
    sun.music = &music;

    auto& registry = s.create("Container");
    Container& c = registry.add<Container>();
    c.animal_price = &kAnimalPrice;
    c.max_animals = &kMaxAnimals;
    c.PaddockPrice_ = &kPaddockPrice;
    c.busters_price = &kBustersPrice;
    c.farm_numbers = &kFarmNumbers;
    c._soundController = &sounds;
    for (AnimalKind k : kAllKinds) c.prefab_field(k) = &art::dressed_animal_template(k);
    b.c = &c;
    b.sounds = &sounds;
    b.music = &music;
    b.sun = &sun;
}

void build_farm(engine::Scene& s, GameBuild& b) {
    Container& c = *b.c;
    build_field(s, c);
    build_guard_dogs(s, art::dressed_dog_template());

    // The controller's object exists early so every part can refer to it; its components are
    // created when the whole build finishes.
    auto& controller_object = s.create("GameController");
    auto& gc = controller_object.add<Game_controller>();
    gc.container = &c;
    gc.startLength = kDayStartLength;
    gc.stepPerAnimal = kDayStepPerAnimal;
    b.gc = &gc;
    // The music and the sun follow the farm's day.
    b.music->core = &gc.core();
    b.sun->core = &gc.core();
    b.sounds->core = &gc.core();

    auto& shop_signs = s.create("ManagerPanel");
    auto& panel = shop_signs.add<Manager_panel>();
    panel.animalPrice = &kAnimalPrice;
    panel.animalMax = &kMaxAnimals;
    panel.paddocPrice = &kPaddockPrice;
    panel.core = &gc.core();
    panel.paddock_of = c.paddock_lookup();

    for (const auto& spot : layout::kPaddocks) {
        AnimalPaddock& p = build_paddock(s, spot, gc);
        build_sign(s, spot, p, panel, gc);
        c.paddock_field(spot.kind) = &p;
    }
}

bool under(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

/// The finger that points at the first sign to buy stands where it covers no other sign's texts
/// or picture: under its sign when that is clear, else a little to one side or lower.
void keep_sign_hint_clear(engine::Scene& s) {
    engine::SceneObject* finger = s.find("FingerHint");
    auto* motion = finger ? finger->get<engine::ui::HintMotion>() : nullptr;
    engine::SceneObject* own = s.find(std::string(kind_name(kStarterKind)) + "Sign");
    if (!motion || !own) return;
    motion->other_places = {{40.f, 0.f},    {-40.f, 0.f},   {70.f, 0.f},    {-70.f, 0.f},
                            {40.f, -30.f}, {-40.f, -30.f}, {70.f, -30.f}, {-70.f, -30.f}};
    // The other signs' targets, found once: the hint asks about them every frame it shows.
    std::vector<engine::Ref<ScreenTapTarget>> others;
    for (ScreenTapTarget* t : s.find_all<ScreenTapTarget>())
        if (!under(t->transform(), own->transform())) others.emplace_back(t);
    engine::Scene* scene = &s;
    motion->clear = [scene, others, eye = engine::Ref<engine::Camera>()](const engine::ui::Rect& r) mutable {
        if (!eye || !eye->is_active_and_enabled()) eye = engine::Camera::main_camera(*scene);
        const engine::Camera* camera = eye.get();
        if (!camera) return true;
        const ScreenBox hint{{r.x, r.y}, {r.x + r.w, r.y + r.h}};
        for (const auto& t : others) {
            if (!t || !t->is_active_and_enabled()) continue;
            // Its texts and its kind's picture, as drawn.
            for (const ScreenBox& b : t->drawn_part_boxes(*camera))
                if (b.overlaps(hint)) return false;
        }
        return true;
    };
}

/// A purchase at a sign bounces the sign and pops in the paddock's fence and floor (those come
/// with the farm's looks, so this runs again once they are made).
void wire_feedback(engine::Scene& s) {
    auto* fb = s.find_first<ActionFeedback>();
    if (!fb) return;
    for (AnimalKind k : kAllKinds) {
        std::string kind(kind_name(k));
        fb->signs[kind_index(k)] = s.find(kind + "Sign");
        auto& parts = fb->paddock_parts[kind_index(k)];
        parts.clear();
        for (const char* part : {"Fence", "Floor"})
            if (engine::SceneObject* o = s.find(kind + part)) parts.push_back(&o->transform());
    }
}

/// The screens follow the farm's mode and figures by its events. Where one event reaches several
/// screens they change in the order they subscribe here: the bar with the gold, the day's screen,
/// the finish and result screens, the field input, the booster inventory, the manager screen, the
/// paddock signs and the merge button's badge.
void screens_follow_farm(engine::Scene& s, Container& c, InputDetect& input, FarmCore& core) {
    AllertShowButton* badge = s.find_first<AllertShowButton>();
    if (badge) badge->core = &core;
    if (auto* gold = s.find_first<SwitchButton>()) gold->listen();
    if (auto* day = s.find_first<InGame_Ui>()) day->listen();
    if (auto* finish = s.find_first<Finish_Ui>()) finish->listen();
    if (auto* results = s.find_first<Result_ui>()) results->listen();
    input.listen();
    if (c.Inventory_ui) c.Inventory_ui->listen();
    if (c.Manager_ui) c.Manager_ui->listen();
    if (auto* signs = s.find_first<Manager_panel>()) signs->listen();
    if (badge) badge->listen();
    // A purchase is heard, then its paddock opens or puts its new animal in, then it is shown.
    if (c._soundController) c._soundController->listen();
    // The day's turns: the banner plays first at the start-day press, then the paddocks in kind
    // order open, send their herds out and, after the screens, settle at the finish and the night.
    if (c.startDayAnim) {
        c.startDayAnim->core = &core;
        c.startDayAnim->listen();
    }
    for (AnimalPaddock* p : c.paddocks()) {
        p->core = &core;
        p->animalTemplate = c.prefab(p->type);
        p->herdParent = c.AnimalsParrent;
        p->fieldPoints = c.RandomPoints;
        p->listen();
    }
    if (c.feedback) {
        c.feedback->core = &core;
        c.feedback->listen();
    }
}

void build_game_screens(engine::Scene& s, GameBuild& b) {
    Container& c = *b.c;
    Game_controller& gc = *b.gc;
    build_screens(s, c, gc);
    build_manager_share_button(s, c);
    // The booster shop and the reward panel open over every control of the manager screen.
    for (const char* over : {"BoosterShopShade", "BoosterShop", "RewardShade", "RewardPanel"})
        if (engine::SceneObject* o = s.find(over)) o->transform().set_as_last_sibling();
    build_save_notice(s);
    build_tap_ground(s);
    InputDetect& input = build_tap_marker(s, c, gc);
    CameraAnimation& camera = build_camera(s, c, gc);
    input.camera = camera.object().get_in_children<engine::Camera>();
    camera.music = b.music;
    engine::Ref<InGameTutorial> walkthrough = c.inGameTutorial;
    camera.opening.StartFirstDayTutor = [walkthrough] {
        if (walkthrough) walkthrough->StartFirstDayTutor(true);
    };
    camera.opening.StartSecondDayTutor_1 = [walkthrough] {
        if (walkthrough) walkthrough->StartSecondDayTutor_1(true);
    };
    c.startDayAnim->cameraAnim = &camera;
    InGameTutorial& tutorial = *c.inGameTutorial;
    if (auto* finish = s.find_first<Finish_Ui>()) tutorial.FinishScreen = &finish->object();
    if (c.merge_ui) tutorial.MergePanel = &c.merge_ui->object();
    // The walkthrough pages hold the field and the camera through the first days' script.
    input.core = &gc.core();
    if (CameraMove* move = camera.object().get<CameraMove>()) move->core = &gc.core();
    if (Bust_tutorial* bust = c.busters_toturial.get()) {
        bust->core = &gc.core();
        bust->prices = c.busters_price;
        bust->manager = c.Manager_ui;
        bust->inventory = c.Inventory_ui;
        bust->inGameTutorial = c.inGameTutorial;
        tutorial.boosterWalkthrough = bust;
        if (c.Manager_ui) bust->startButton = c.Manager_ui->startDayButton;
    }
    // The script reads the pages on show from the walkthroughs, through references that lapse
    // with them.
    gc.core().shown_pages = [bust = engine::Ref<Bust_tutorial>(c.busters_toturial),
                             panels = engine::Ref<InGameTutorial>(&tutorial)] {
        FirstDays::Pages pages = bust ? bust->pages() : FirstDays::Pages{};
        if (panels) pages.panel = panels->holding_panel();
        return pages;
    };
    if (c.Inventory_ui) c.Inventory_ui->input = &input;
    Pause_Ui& pause = build_pause_screen(s, *b.sounds, *b.music, input, *camera.object().get<CameraMove>());
    build_tutorial_pages(s, pause, input, *camera.object().get<CameraMove>());
    // No hint shows over the pause panel.
    if (engine::SceneObject* panel = s.find("PausePanel"))
        if (auto* hints = s.find_first<engine::ui::OneHintAtATime>()) hints->covers.push_back(panel);

    // The manager screen's widgets slide in once the opening flight has shown the farm; the day's
    // widgets slide in when the day-start flight arrives.
    struct Slide {
        const char* name;
        Vec2 from;
    };
    for (const Slide& w : {Slide{"GoldBar", {0.f, 320.f}}, Slide{"StartDayButton", {0.f, -380.f}},
                           Slide{"ShopButton", {420.f, 0.f}}, Slide{"RewardButton", {-420.f, 0.f}}})
        if (engine::SceneObject* o = s.find(w.name))
            c.Manager_ui->ShowUI.push_back(&add_slide(*o, "ShowUI", "HideUI", w.from));
    for (const Slide& w : {Slide{"DayHud", {0.f, 320.f}}, Slide{"BoosterInventory", {560.f, 0.f}}})
        if (engine::SceneObject* o = s.find(w.name)) camera.UiAnimation.push_back(&add_slide(*o, "ShowUi", "", w.from));
    wire_sounds(s, *b.sounds, c);
    wire_feedback(s);
    keep_sign_hint_clear(s);
    screens_follow_farm(s, c, input, gc.core());
}

void bake_navigation(engine::Scene& s) {
    if (auto* surface = s.find_first<engine::NavSurface>()) surface->bake();
}

}  // namespace

std::vector<engine::LoadStep> game_scene_steps(bool drawn, bool heard) {
    auto b = std::make_shared<GameBuild>();
    // Weights are the steps' usual costs in hundredths of a second of a desktop's work: the fonts,
    // the music and the navigation mesh are most of it.
    std::vector<engine::LoadStep> steps;
    if (drawn)
        for (engine::LoadStep& art : art::game_art_steps()) steps.push_back(std::move(art));
    // What is still downloading counts as part of the load, about as long as the rest of it.
    if (const auto& arrived = still_arriving())
        steps.push_back({"the rest of the download", 50.f, [](engine::Scene&) {}, arrived});
    steps.push_back({"the registry and the sound", 0.1f, [b](engine::Scene& s) { build_registry(s, *b); }});
    steps.push_back({"the field, the yard and the paddocks", 0.1f, [b](engine::Scene& s) { build_farm(s, *b); }});
    steps.push_back({"the screens", 0.1f, [b](engine::Scene& s) { build_game_screens(s, *b); }});
    // Models, lights and scenery for everything built above (only a run that draws has them).
    if (drawn)
        steps.push_back({"the farm's looks", 0.2f, [](engine::Scene& s) {
                             art::dress_farm(s);
                             wire_feedback(s);
                         }});
    // The sounds are made now rather than when each first plays, which would hold up that frame;
    // a clip costs about a hundredth of a second for each second of sound.
    if (heard)
        for (const engine::ClipRef& clip : game_sounds().all())
            steps.push_back({"the sound " + clip->name(), 0.1f + static_cast<float>(clip->seconds()),
                             [clip](engine::Scene&) { clip->samples(); }});
    steps.push_back({"the navigation mesh", 8.5f, bake_navigation});
    return steps;
}

void build_game_scene(engine::Scene& s) {
    const engine::Engine& e = s.engine();
    for (const engine::LoadStep& step : game_scene_steps(!e.headless, &e.audio() != &e.null_audio())) step.run(s);
}

void register_scenes(engine::SceneManager& scenes) {
    scenes.register_scene(kLoadingScene, "loading", build_loading_scene);
    engine::Engine* e = &scenes.engine();
    scenes.register_scene_steps(kGameScene, "game",
                                [e] { return game_scene_steps(!e->headless, &e->audio() != &e->null_audio()); });
}

}  // namespace content
