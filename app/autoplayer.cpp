#include "app/autoplayer.h"
#include "content/farm_rooms.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "app/event_pump.h"
#include "app/eye_player.h"
#include "app/painter.h"
#include "app/scenario.h"
#include "app/snapshot.h"
#include "app/window_loop.h"
#include "content/art/kind_marks.h"
#include "content/economy.h"
#include "content/scenes.h"
#include "core/kinds.h"
#include "herd/animal_paddock.h"
#include "merge/create_object.h"
#include "merge/type_of_objects.h"
#include "platform/camera.h"
#include "platform/render/image.h"
#include "platform/ui/ui.h"
#include "platform/window.h"

namespace app {

using nlohmann::json;

namespace {

// A glance at the field every 0.8 s, as a patient player taps between looks.
constexpr int kLookFrames = 48;
// A game that neither changes its state nor its day for this long has stopped the player.
constexpr double kStallSeconds = 900.0;
// Acts of a night beyond its products' the kill may fall after; a night with fewer acts is killed
// before its day.
constexpr std::uint64_t kKillActs = 12;
// Frames the night's screen takes to show the farm's counts once the farm is on show.
constexpr int kSettleFrames = 210;
// Frames a panel (the board, the shop) takes to slide in or out.
constexpr int kPanelFrames = 20;
// Frames a shop sign takes to turn from the paddock's offer to the animal's.
constexpr int kSignFrames = 60;
// The board's top level: objects of it no longer merge.
constexpr int kTopLevel = 4;

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

/// Resident memory of this process, megabytes (0 where the system does not say).
long resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

int as_int(const json& j) { return j.is_number() ? j.get<int>() : 0; }

/// The kinds in the order their paddocks are sold: cheapest first.
std::vector<AnimalKind> unlock_order() {
    std::vector<AnimalKind> order(kAllKinds.begin(), kAllKinds.end());
    const PaddockPrice prices = content::paddock_prices();
    std::stable_sort(order.begin(), order.end(),
                     [&](AnimalKind a, AnimalKind b) { return prices.of(a) < prices.of(b); });
    return order;
}

/// What a restarted night must give back: gold, product units and animals per kind. A level-n
/// object on the board holds 2^(n-1) level-1 products.
struct Tally {
    int gold = 0;
    std::array<int, kKindCount> units{}, animals{};
    bool operator==(const Tally&) const = default;

    std::string text() const {
        std::ostringstream o;
        o << gold;
        for (int u : units) o << ' ' << u;
        for (int a : animals) o << ' ' << a;
        return o.str();
    }
    static std::optional<Tally> read(std::istringstream& in) {
        Tally t;
        in >> t.gold;
        for (int& u : t.units) in >> u;
        for (int& a : t.animals) in >> a;
        if (!in) return std::nullopt;
        return t;
    }
};

/// What one night's line of the CSV says.
struct NightLine {
    int day = 0, kinds = 0, animals = 0, lost = 0;
    int day_length = 0;
    double seconds_used = -1.0;  ///< unknown for a night the run did not see the day of
    int gold_start = 0, gold_sold = 0, products = 0, merges = 0, sales = 0;
    int boosters_bought = 0, boosters_used = 0;
};

class Autoplayer {
  public:
    Autoplayer(Runner& runner, const AutoplayPlan& plan, std::FILE* out)
        : runner_(runner), plan_(plan), out_(out), scenario_(runner, plan.touch), order_(unlock_order()) {
        scenario_.world_to_screen = [this](engine::Vec3 p) { return project(p); };
    }

    int play();

  private:
    // ---- seeing
    /// The screen as it stands; looked at again only once a frame has passed.
    const json& look() const {
        if (seen_frame_ != runner_.frames() || seen_.is_null()) {
            seen_ = snapshot(*runner_.scene());
            seen_frame_ = runner_.frames();
        }
        return seen_;
    }
    static bool shows(const json& s, const std::string& name) {
        auto it = s["ui"].find(name);
        return it != s["ui"].end() && it->value("visible", false);
    }
    static bool usable(const json& s, const std::string& name) {
        auto it = s["ui"].find(name);
        return it != s["ui"].end() && it->value("visible", false) && it->value("interactable", true);
    }
    /// Where a world point is seen on the screen; none behind the camera or, when `on_screen`,
    /// outside the screen.
    std::optional<engine::Vec2> project(engine::Vec3 world, bool on_screen = true) const;
    Tally tally(const json& s) const;

    // ---- acting
    bool act(const std::string& command, std::vector<std::string> args);
    bool press(const json& s, const std::string& name) { return usable(s, name) && act("press", {name}); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runner_.frame();
    }
    bool dialogs(const json& s);

    // ---- the night
    bool night();
    void board_work();
    void shop_walkthrough();
    void buy();
    bool buy_booster(const std::string& button);
    void after_act();
    void write_line();

    // ---- the day
    void day_round(const json& s);
    int herd(const json& s);
    int herd_by_eye(const json& s);
    void field_walkthrough(const json& s);
    bool covered(engine::Vec2 p);

    // ---- the soak
    int check_restored();
    void journal_night(const json& s);

    Runner& runner_;
    const AutoplayPlan& plan_;
    std::FILE* out_;
    Scenario scenario_;
    std::vector<AnimalKind> order_;
    std::FILE* journal_ = nullptr;
    mutable json seen_;
    mutable long seen_frame_ = -1;

    int played_ = 0;           // days played by this run
    bool day_seen_ = false;    // this run played the day before the current night
    bool short_day_ = false;   // the last day ran out with animals out
    bool booster_today_ = false;
    bool panel_in_way_ = false;  // the booster panel covered an animal in the last look
    double day_seconds_ = 0.0;
    int day_boosters_ = 0;
    NightLine line_;
    std::optional<Tally> last_tally_;
    // The kill: armed for the first night after a day of this run.
    bool kill_armed_ = false;
    std::uint64_t kill_after_ = 0, kill_frames_ = 0, night_acts_ = 0;
};

std::optional<engine::Vec2> Autoplayer::project(engine::Vec3 world, bool on_screen) const {
    engine::Scene* scene = runner_.scene();
    engine::Camera* camera = scene ? engine::Camera::main_camera(*scene) : nullptr;
    if (!camera) return std::nullopt;
    auto p = camera->world_to_screen(world);
    const engine::Engine& e = runner_.engine();
    if (!p || (on_screen && (p->x < 0.f || p->y < 0.f || p->x >= e.screen_width || p->y >= e.screen_height)))
        return std::nullopt;
    return p;
}

Tally Autoplayer::tally(const json& s) const {
    Tally t;
    t.gold = as_int(s["gold"]);
    // While the board is open, the products placed on it have left the counts on its buttons but
    // not yet the saved ones: the board's close saves both at once.
    const bool open = s["board"].value("open", false);
    for (AnimalKind k : kAllKinds) {
        const std::string name(kind_name(k));
        t.units[kind_index(k)] = as_int(open ? s["board"]["waiting"][name] : s["products"][name]);
        t.animals[kind_index(k)] = as_int(s["counts"][name]);
    }
    const CreateObject* board = runner_.scene()->find_first<CreateObject>();
    for (const json& cell : s["board"]["cells"]) {
        if (cell.is_null() || !board || !board->objectType) continue;
        auto entry = board->objectType->find(cell.value("name", std::string()));
        if (entry) t.units[kind_index(kind_of(entry->kind))] += 1 << (entry->level - 1);
    }
    return t;
}

bool Autoplayer::act(const std::string& command, std::vector<std::string> args) {
    ScenarioLine line;
    line.command = command;
    for (const std::string& a : args) line.rest += (line.rest.empty() ? "" : " ") + a;
    line.args = std::move(args);
    return scenario_.run({line}).status == 0;
}

// The panels that only want their OK: the welcome, the first days' pages, the day's end and its
// results, the merge board's first words. Each is pressed as soon as it shows and can be.
bool Autoplayer::dialogs(const json& s) {
    static const char* const kOk[] = {"StartGameOK",     "FirstDayOK",     "FirstDayEndContinue",
                                      "FinishContinue",  "ResultContinue", "MergeIntroOK",
                                      "MergeTutorialOK", "SecondDayOK",    "SecondDayFollowUpOK",
                                      "TutorialOK",      "TutorialRight"};
    for (const char* name : kOk)
        if (press(s, name)) return true;
    return false;
}

// ---- the soak's journal

void Autoplayer::journal_night(const json& s) {
    if (!journal_) return;
    last_tally_ = tally(s);
    std::fprintf(journal_, "night %d\nstate %s\n", as_int(s["day"]), last_tally_->text().c_str());
    std::fflush(journal_);
}

// Each act of the night is journaled once the farm shows its result, before the next act: a kill
// between acts leaves every act that could have been saved in the journal.
void Autoplayer::after_act() {
    ++night_acts_;
    if (journal_) {
        Tally now = tally(look());
        if (!last_tally_ || !(now == *last_tally_)) {
            std::fprintf(journal_, "state %s\n", now.text().c_str());
            std::fflush(journal_);
            last_tally_ = now;
        }
    }
    if (kill_armed_ && night_acts_ >= kill_after_) {
        frames(static_cast<int>(kill_frames_));
        std::raise(SIGKILL);
    }
}

int Autoplayer::check_restored() {
    if (!plan_.journal) return 0;
    std::ifstream in(*plan_.journal);
    int night = -1;
    std::vector<Tally> states;
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        std::string what;
        words >> what;
        if (what == "night") {
            words >> night;
            states.clear();
        } else if (what == "state") {
            if (auto t = Tally::read(words)) states.push_back(*t);
        }
    }
    if (night < 0) return 0;
    // The farm's counts reach the screen as the night's panels slide in, and the board shows its
    // objects once it is opened.
    frames(kSettleFrames);
    if (!look()["board"].value("open", false) && press(look(), "MergeButton")) frames(kPanelFrames);
    const json s = look();
    const Tally now = tally(s);
    const auto at = std::find(states.begin(), states.end(), now);
    std::string why;
    if (as_int(s["day"]) != night) why = "the farm came back on day " + std::to_string(as_int(s["day"]));
    else if (at == states.end()) why = "the farm came back as " + now.text() + ", none of the night's states";
    else if (!s["board"].value("saved", false)) why = "the board is not saved";
    for (const json& l : s["log"])
        if (l.is_string() && l.get<std::string>().find("unreadable") != std::string::npos)
            why = "the saved game could not be read: " + l.get<std::string>();
    if (!why.empty()) {
        std::fprintf(stderr, "autoplay: after the restart in night %d %s\n", night, why.c_str());
        return 1;
    }
    std::fprintf(stderr, "autoplay: night %d came back at state %d of %d\n", night,
                 static_cast<int>(at - states.begin()), static_cast<int>(states.size()) - 1);
    if (press(look(), "CloseMergeButton")) frames(kPanelFrames);
    return 0;
}

// ---- the night

bool Autoplayer::buy_booster(const std::string& button) {
    json s = look();
    if (!usable(s, button) && !press(s, "ShopButton")) return false;
    frames(kPanelFrames);
    s = look();
    const bool bought = press(s, button);
    if (bought) after_act();
    frames(10);
    press(look(), "CloseShopButton");
    return bought;
}

void Autoplayer::shop_walkthrough() {
    static const char* const kPage[] = {"RewardButton",  "RewardButton",  "ShopButton",
                                        "BuyFeedButton", "BuyTimeButton", "CloseShopButton"};
    for (int tries = 0; tries < 60; ++tries) {
        const json s = look();
        if (dialogs(s)) continue;
        const int page = as_int(s["booster_walkthrough"]["shop_page"]);
        if (page < 0 || page >= 6) return;
        if (press(s, kPage[page])) {
            if (page == 3 || page == 4) ++line_.boosters_bought;
            after_act();
        } else {
            frames(10);  // the shop may still be sliding in
        }
    }
}

void Autoplayer::board_work() {
    json s = look();
    if (!s["board"].value("open", false)) {
        if (!press(s, "MergeButton")) return;
        frames(kPanelFrames);
    }
    for (int tries = 0; tries < 400; ++tries) {
        s = look();
        if (dialogs(s)) continue;
        const json& cells = s["board"]["cells"];
        const int n = static_cast<int>(cells.size());
        // Merge the first pair of equal objects below the top level.
        bool acted = false;
        for (int i = 0; i < n && !acted; ++i)
            for (int j = i + 1; j < n && !acted; ++j)
                if (!cells[i].is_null() && !cells[j].is_null() && cells[i]["name"] == cells[j]["name"] &&
                    as_int(cells[i]["level"]) < kTopLevel && as_int(cells[i]["level"]) > 0 &&
                    act("drag", {"MergeCell" + std::to_string(j), "MergeCell" + std::to_string(i)})) {
                    ++line_.merges;
                    acted = true;
                }
        if (acted) {
            after_act();
            continue;
        }
        int free_cell = -1, cheapest = -1;
        for (int i = 0; i < n; ++i) {
            if (cells[i].is_null() && free_cell < 0) free_cell = i;
            if (!cells[i].is_null() && (cheapest < 0 || as_int(cells[i]["price"]) < as_int(cells[cheapest]["price"])))
                cheapest = i;
        }
        std::string waiting;
        for (AnimalKind k : order_)
            if (waiting.empty() && as_int(s["board"]["waiting"][std::string(kind_name(k))]) > 0)
                waiting = kind_name(k);
        if (waiting.empty()) break;
        if (free_cell >= 0 && press(s, "ProductButton_" + waiting)) {
            after_act();
        } else if (free_cell < 0 && cheapest >= 0 && act("drag", {"MergeCell" + std::to_string(cheapest), "SellButton"})) {
            // The board is full and nothing merges: the cheapest goes.
            ++line_.sales;
            after_act();
        } else {
            break;
        }
    }
    // The night's end: all that is left is sold.
    s = look();
    const json& cells = s["board"]["cells"];
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (!cells[i].is_null() && act("drag", {"MergeCell" + std::to_string(i), "SellButton"})) {
            ++line_.sales;
            after_act();
        }
    line_.gold_sold = as_int(look()["gold"]);
    press(look(), "CloseMergeButton");
    frames(kPanelFrames);
}

void Autoplayer::buy() {
    const AnimalPrice animal = content::animal_prices();
    const PaddockPrice paddock = content::paddock_prices();
    const Max_animals most = content::animal_maxima();
    json s = look();
    // The next paddock, when the gold is there for it and its first animal: an empty paddock never
    // closes, and its day would run to the end of its clock.
    for (AnimalKind k : order_) {
        const std::string name(kind_name(k));
        if (s["signs"][name] != "paddock") continue;
        if (as_int(s["gold"]) >= paddock.of(k) + animal.of(k) && act("tap-object", {name + "BuyPaddockTap"})) {
            after_act();
            frames(kSignFrames);  // the sign turns to the animal's
        }
        break;
    }
    // Then animals: first one for each paddock still empty (it would hold its day open), then each
    // paddock up to its most.
    for (bool first : {true, false})
        for (AnimalKind k : order_) {
            const std::string name(kind_name(k));
            const int upto = first ? 1 : most.of(k);
            for (int tries = 0; tries < upto; ++tries) {
                s = look();
                if (s["signs"][name] != "animal" || as_int(s["counts"][name]) >= upto ||
                    as_int(s["gold"]) < animal.of(k))
                    break;
                if (!act("tap-object", {name + "BuyAnimalTap"})) break;
                after_act();
            }
        }
    // A clock for tomorrow when today ran out with animals out.
    const Busters_price boosters = content::booster_prices();
    s = look();
    if (short_day_ && as_int(s["boosters"]["time"]) == 0 && as_int(s["gold"]) >= boosters.Time_bust_price &&
        buy_booster("BuyTimeButton"))
        ++line_.boosters_bought;
}

void Autoplayer::write_line() {
    const json s = look();
    line_.kinds = line_.animals = 0;
    for (AnimalKind k : kAllKinds) {
        const int n = as_int(s["counts"][std::string(kind_name(k))]);
        line_.animals += n;
        if (n > 0) ++line_.kinds;
    }
    const NightLine& l = line_;
    std::fprintf(out_, "%d,%d,%d,%d,%d,", l.day, l.kinds, l.animals, l.lost, l.day_length);
    if (l.seconds_used >= 0.0) std::fprintf(out_, "%.1f", l.seconds_used);
    std::fprintf(out_, ",%d,%d,%d,%d,%d,%d,%d", l.gold_start, l.gold_sold, l.products, l.merges, l.sales,
                 l.boosters_bought, l.boosters_used);
    for (AnimalKind k : order_) std::fprintf(out_, ",%d", as_int(s["counts"][std::string(kind_name(k))]));
    std::fprintf(out_, ",%ld\n", resident_mb());
    std::fflush(out_);
}

// One whole night: the walkthroughs, the board, the purchases, the line of CSV. Returns whether the
// plan wants the day after it played.
bool Autoplayer::night() {
    json s = look();
    const int day = as_int(s["day"]);
    NightLine fresh;
    fresh.day = day;
    fresh.gold_start = as_int(s["gold"]);
    fresh.lost = day_seen_ ? as_int(s["dead_count"]) : 0;
    fresh.day_length = as_int(s["day_length"]);
    fresh.seconds_used = day_seen_ ? day_seconds_ : -1.0;
    fresh.boosters_used = day_boosters_;
    for (AnimalKind k : kAllKinds) fresh.products += as_int(s["products"][std::string(kind_name(k))]);
    line_ = fresh;
    if (day_seen_) {
        short_day_ = fresh.lost > 0;
        journal_night(s);
        if (plan_.kill_seed) {
            const std::uint64_t r = mix(*plan_.kill_seed ^ mix(static_cast<std::uint64_t>(day)));
            kill_armed_ = true;
            // A night's acts: about two for each product (placed, then merged or sold) and a few
            // purchases; the kill falls anywhere among them.
            kill_after_ = 1 + r % (2 * static_cast<std::uint64_t>(fresh.products) + kKillActs);
            kill_frames_ = (r >> 32) % 4;
            night_acts_ = 0;
        }
    }
    for (int i = 0; i < 20 && dialogs(look()); ++i) {
    }
    board_work();
    shop_walkthrough();
    for (int i = 0; i < 4 && press(look(), "RewardButton"); ++i) after_act();
    buy();
    for (int i = 0; i < 20 && dialogs(look()); ++i) {
    }
    if (day >= 1) write_line();
    if (kill_armed_) {
        frames(static_cast<int>(kill_frames_));
        std::raise(SIGKILL);
    }
    return played_ < plan_.days;
}

// ---- the day

// Whether the interface lies over that point of the field; the booster panel, slid out over the
// field, is noted, to be slid back.
bool Autoplayer::covered(engine::Vec2 p) {
    auto hits = engine::ui::hit_test(*runner_.scene(), p);
    if (hits.empty()) return false;
    for (const engine::Transform* t = &hits.front()->object().transform(); t; t = t->parent())
        if (t->object().name == "BoosterPanel") panel_in_way_ = true;
    return true;
}

int Autoplayer::herd(const json& s) {
    engine::Scene& scene = *runner_.scene();
    const engine::Engine& e = runner_.engine();
    const float height = static_cast<float>(e.screen_height);
    int taps = 0;
    // The player knows where each paddock lies, even while the view has left it.
    std::map<std::string, engine::Vec2> homes;
    for (AnimalPaddock* p : scene.find_all<AnimalPaddock>())
        if (auto seen = project(p->transform().position(), false)) homes[std::string(kind_name(p->type))] = *seen;
    for (const json& a : s["animals"]) {
        if (a.value("inside", true)) continue;
        const json& pos = a["position"];
        const engine::Vec3 at{pos[0].get<float>(), 0.f, pos[2].get<float>()};
        const auto feet = project(at);
        const auto up = project(at + engine::Vec3(0.f, 1.f, 0.f));
        const auto home = homes.find(a.value("kind", std::string()));
        if (!feet || !up || home == homes.end()) continue;
        const engine::Vec2 gate = home->second;
        // As the picture would show it: rows from the top, the animal's mark a metre across just
        // over its feet.
        const float side = std::max(8.f, glm::length(*up - *feet));
        MarkBlob mark;
        mark.size = {side, side};
        mark.centre = engine::Vec2(feet->x, height - feet->y) - engine::Vec2(0.f, 0.75f * side);
        const engine::Vec2 seen = tap_behind(mark, engine::Vec2(gate.x, height - gate.y));
        const engine::Vec2 p{seen.x, height - seen.y};
        if (p.x < 0.f || p.y < 0.f || p.x >= e.screen_width || p.y >= e.screen_height) continue;
        if (covered(p)) continue;
        if (act("tap", {std::to_string(p.x), std::to_string(p.y)})) taps += 2;
    }
    return taps;
}

int Autoplayer::herd_by_eye(const json& s) {
    engine::Bitmap picture;
    if (!runner_.look(picture)) return 0;
    const engine::Engine& e = runner_.engine();
    int used = 0;
    for (AnimalKind k : kAllKinds) {
        if (as_int(s["counts"][std::string(kind_name(k))]) == 0) continue;
        const art::KindMark& m = art::kind_mark(k);
        EyeHerder eye(MarkColour{m.r, m.g, m.b});
        for (const engine::Vec2& seen : eye.look(picture)) {
            const engine::Vec2 p{seen.x, static_cast<float>(picture.height) - seen.y};
            if (p.x < 0.f || p.y < 0.f || p.x >= e.screen_width || p.y >= e.screen_height) continue;
            if (covered(p)) continue;
            if (act("tap", {std::to_string(p.x), std::to_string(p.y)})) used += 2;
        }
    }
    return used;
}

// The second day's walkthrough: the booster panel, a clock, then a feed dropped by a chicken.
void Autoplayer::field_walkthrough(const json& s) {
    const int page = as_int(s["booster_walkthrough"]["field_page"]);
    if (page == 0 && press(s, "BoosterPanelButton")) frames(kPanelFrames);
    if (page == 1 && press(s, "TimeBoosterButton")) ++day_boosters_;
    if (page == 2 && usable(s, "FeedChickenButton")) {
        const int chickens = as_int(s["counts"]["Chicken"]);
        for (int n = 0; n < chickens; ++n)
            if (act("drag-to-animal", {"FeedChickenButton", "Chicken", std::to_string(n)})) {
                ++day_boosters_;
                return;
            }
        // The feeds are on the booster panel, which may have slid away.
        if (press(s, "BoosterPanelButton")) frames(kPanelFrames);
    }
}

void Autoplayer::day_round(const json& s) {
    field_walkthrough(s);
    int used = 0;
    const bool active = s.value("day_active", false);
    // The clock bought for a short day goes on once the day runs.
    if (active && !booster_today_ && as_int(s["inventory"]["time"]) > 0 && short_day_ &&
        as_int(s["booster_walkthrough"]["field_page"]) < 0) {
        if (!usable(s, "TimeBoosterButton")) press(s, "BoosterPanelButton");
        if (press(look(), "TimeBoosterButton")) {
            ++day_boosters_;
            booster_today_ = true;
        }
        used += 4;
    }
    panel_in_way_ = false;
    if (active) used += runner_.look ? herd_by_eye(s) : herd(s);
    // Done with the boosters, the player slides their panel away from the animals it hides.
    if (panel_in_way_ && as_int(s["booster_walkthrough"]["field_page"]) < 0 && press(look(), "BoosterPanelButton"))
        used += 2;
    const int rest = std::max(1, kLookFrames - used);
    frames(rest);
    if (active) day_seconds_ += (used + rest) * static_cast<double>(Runner::kFixedFrame);
}

int Autoplayer::play() {
    if (plan_.journal) {
        if (int status = check_restored()) return status;
        journal_ = std::fopen(plan_.journal->c_str(), "a");
        if (!journal_) {
            std::fprintf(stderr, "autoplay: cannot write the journal %s\n", plan_.journal->c_str());
            return 2;
        }
    }
    std::fprintf(out_, "%s\n", autoplay_csv_header().c_str());
    std::fflush(out_);
    std::string last_state;
    int last_day = -1;
    double still = 0.0;
    while (true) {
        const json s = look();
        const std::string state = s.value("state", std::string());
        const int day = as_int(s["day"]);
        if (state != last_state || day != last_day) still = 0.0;
        last_state = state;
        last_day = day;
        if (still > kStallSeconds) {
            std::fprintf(stderr, "autoplay: the game stopped the player on day %d in the state %s\n", day,
                         state.c_str());
            return 4;
        }
        if (dialogs(s)) continue;
        if (state == "InMenu") {
            if (!night()) break;
            const json n = look();
            if (!press(n, "StartDayButton")) {
                frames(kLookFrames);
                still += kLookFrames * static_cast<double>(Runner::kFixedFrame);
                continue;
            }
            ++played_;
            day_seen_ = true;
            booster_today_ = false;
            day_seconds_ = 0.0;
            day_boosters_ = 0;
            kill_armed_ = false;
            continue;
        }
        if (state == "Ingame")
            day_round(s);
        else
            frames(kLookFrames);
        still += kLookFrames * static_cast<double>(Runner::kFixedFrame);
    }
    if (journal_) std::fclose(journal_);
    return 0;
}

}  // namespace

const std::string& autoplay_csv_header() {
    static const std::string header = [] {
        std::string h =
            "day,kinds,animals,lost,day_length,seconds_used,gold_start,gold_after_selling,products,merges,sales,"
            "boosters_bought,boosters_used";
        for (AnimalKind k : unlock_order()) h += "," + std::string(kind_name(k));
        return h + ",resident_mb";
    }();
    return header;
}

int autoplay(Runner& runner, const AutoplayPlan& plan, std::FILE* out) {
    Autoplayer player(runner, plan, out);
    return player.play();
}

namespace {
struct WindowClosed {};
}  // namespace

int run_autoplay_in_window(GameWindow& window, const Options& options, Runner& runner, const AutoplayPlan& plan) {
    engine::Engine& e = runner.engine();
    e.screen_width = window.window->drawable_width();
    e.screen_height = window.window->drawable_height();
    Painter painter(window, runner);
    EventPump pump;
    runner.after_frame = [&] {
        painter.draw_to_window();
        pump.poll(*window.window);
        pump.discard();
        if (pump.quit) throw WindowClosed{};
    };
    try {
        std::string waited;
        if (options.starts_on_loading_screen() && !wait_for_scene(runner, content::kGameScene, "game", waited)) {
            std::fprintf(stderr, "pasturine: %s\n", waited.c_str());
            return 3;
        }
        return autoplay(runner, plan, stdout);
    } catch (const WindowClosed&) {
        return 0;
    }
}

}  // namespace app
