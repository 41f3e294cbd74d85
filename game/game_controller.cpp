#include "game/game_controller.h"

#include <string>

#include "audio/music.h"
#include "audio/sound_controller.h"
#include "game/manager_panel.h"
#include "game/sun.h"
#include "herd/animal_paddock.h"
#include "input/input_detect.h"
#include "input/start_day_anim_panel.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "save/save.h"
#include "tutorials/bust_tutorial.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/in_game_ui.h"
#include "ui/allert_show_button.h"
#include "ui/finish_ui.h"
#include "ui/in_game_ui.h"
#include "ui/inventory_container.h"
#include "ui/manager_ui.h"
#include "ui/result_ui.h"
#include "ui/switch_button.h"

namespace {

void show(engine::SceneObject* o, bool on) {
    if (o) o->set_active(on);
}
template <class T>
void show(const engine::Ref<T>& c, bool on) {
    if (c) c->object().set_active(on);
}
void show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o) o->set_active(on);
}

void set_button(const engine::Ref<engine::ui::Button>& b, bool usable) {
    if (b) b->interactable = usable;
}

}  // namespace

const char* state_name(Game_controller::State s) {
    switch (s) {
        case Game_controller::State::InMenu: return "InMenu";
        case Game_controller::State::Ingame: return "Ingame";
        case Game_controller::State::Finish: return "Finish";
        case Game_controller::State::Result: return "Result";
    }
    return "Unknown";
}

// ---- per-kind access ---------------------------------------------------------------------

int& Game_controller::count(AnimalKind k) {
    switch (k) {
        case AnimalKind::Goose: return Goose_count;
        case AnimalKind::Goat: return Goat_count;
        case AnimalKind::Ostrich: return Ostrich_count;
        case AnimalKind::Pig: return Pig_count;
        case AnimalKind::Cow: return Cow_count;
        case AnimalKind::Horse: return Horse_count;
        case AnimalKind::Sheep: return Sheep_count;
        case AnimalKind::Chicken: return Chicken_count;
    }
    return Goose_count;
}

int& Game_controller::res(AnimalKind k) {
    switch (k) {
        case AnimalKind::Goose: return Goose_res;
        case AnimalKind::Goat: return Goat_res;
        case AnimalKind::Ostrich: return Ostrich_res;
        case AnimalKind::Pig: return Pig_res;
        case AnimalKind::Cow: return Cow_res;
        case AnimalKind::Horse: return Horse_res;
        case AnimalKind::Sheep: return Sheep_res;
        case AnimalKind::Chicken: return Chicken_res;
    }
    return Goose_res;
}

int& Game_controller::died(AnimalKind k) {
    switch (k) {
        case AnimalKind::Goose: return Goose_died;
        case AnimalKind::Goat: return Goat_died;
        case AnimalKind::Ostrich: return Ostrich_died;
        case AnimalKind::Pig: return Pig_died;
        case AnimalKind::Cow: return Cow_died;
        case AnimalKind::Horse: return Horse_died;
        case AnimalKind::Sheep: return Sheep_died;
        case AnimalKind::Chicken: return Chicken_died;
    }
    return Goose_died;
}

int Game_controller::total_animals() const {
    return Goose_count + Goat_count + Ostrich_count + Pig_count + Cow_count + Horse_count + Sheep_count +
           Chicken_count;
}

int Game_controller::total_products() const {
    return Goose_res + Goat_res + Ostrich_res + Pig_res + Cow_res + Horse_res + Sheep_res + Chicken_res;
}

// ---- start-up ----------------------------------------------------------------------------

void Game_controller::on_create() {
    CheckSave();
    state = State::InMenu;
    show(container->InGame_ui, false);
    show(container->Finish_ui, false);
    show(container->Result_ui_, false);
    show(container->Manager_ui, true);
    show(container->Ingame_panel, false);
    show(container->Manager_panel_, true);
    SpawnAnimals();
    DayLenghCalculating(startLength, stepPerAnimal);
    CheckActiveRessources();
    // The merge tutorial starts after the first day when exactly two chicken products wait.
    if (Day == 1 && Chicken_res == 2) show(container->Merge_tutorial, true);
}

void Game_controller::SpawnAnimals() {
    for (AnimalKind k : kAllKinds) {
        int n = count(k);
        if (n <= 0) continue;
        AnimalPaddock* paddock = container->paddock(k);
        const engine::Template* prefab = container->prefab(k);
        if (!paddock || !prefab) continue;
        paddock->isActive = true;
        paddock->SpawnAnimals(*prefab, n, container->zone_to_walk.get(), 0.f, container->AnimalsParrent.get(), 0, 0,
                              container->RandomPoints);
    }
}

void Game_controller::on_start() {
    DisplayGold();
    DisplayBusters_count();
    DisplayBusters_price();
    DisplayAnimalsCountInManagerPanel();
    DisplayActive_inactive_paddock();
    for (AnimalPaddock* p : container->paddocks()) p->EnableColision(false);
}

void Game_controller::on_update() { DayActive(); }

// ---- the state machine ---------------------------------------------------------------------

void Game_controller::SwitchState() {
    switch (state) {
        case State::InMenu: {
            show(fingerStartDay_tutorial, false);
            show(container->switchButton_ui, false);
            DayLenghCalculating(startLength, stepPerAnimal);
            if (container->InGame_ui)
                container->InGame_ui->Display_Day_timer(static_cast<float>(Day_length) - timer, Day_length);
            if (container->startDayAnim) container->startDayAnim->StartDayAnimation();
            StartgDay();
            start_sequence(HideManagerUI());
            if (Day == 1 && Bust_tutorial::_instance) Bust_tutorial::_instance->SwitchTutorial();
            state = State::Ingame;
            if (container->Manager_ui) set_button(container->Manager_ui->startDayButton, false);
            break;
        }
        case State::Ingame: {
            Day += 1;
            if (Music::_instance) Music::_instance->Wolf();
            Display_Scoring();
            DisplayScoreDay();
            show(container->InGame_ui, false);
            if (Day == 1 && container->inGameTutorial)
                show(container->inGameTutorial->EndFirstDay_Tutorial, true);
            else
                show(container->Finish_ui, true);
            if (Finish_Ui* f = container->Finish_ui.get()) {
                f->DisplaDayFinished(Day);
                if (deadCount > 0)
                    f->LoseDay(Goose_died, Goat_died, Ostrich_died, Pig_died, Cow_died, Horse_died, Sheep_died,
                               Chicken_died);
                else
                    f->WinDay();
            }
            if (container->inputMouse) container->inputMouse->InGame = false;
            for (AnimalPaddock* p : container->paddocks()) p->EnableColision(false);
            state = State::Finish;
            day_end_pending_ = false;
            if (container->Manager_ui) set_button(container->Manager_ui->startDayButton, true);
            break;
        }
        case State::Finish: {
            show(container->Finish_ui, false);
            show(container->Result_ui_, true);
            if (container->Result_ui_) container->Result_ui_->DisplayCurrentDay(Day);
            Display_Gold_Earned();
            DisplayGold();
            DisplayAnimalsCountInManagerPanel();
            DisplayActive_inactive_paddock();
            if (Inventory_container* inv = container->Inventory_ui.get()) {
                feed_Bust_count = inv->feed_buster_count;
                time_Bust_count = inv->time_buster_count;
            }
            DisplayBusters_count();
            SaveAll();
            state = State::Result;
            break;
        }
        case State::Result: {
            show(container->switchButton_ui, true);
            if (Day == 1) {
                show(MergeAnim, true);
                if (Chicken_res == 2) show(container->Merge_tutorial, true);
            }
            if (Music::_instance) Music::_instance->NightIsOn();
            show(container->Result_ui_, false);
            show(container->Manager_ui, true);
            show(container->Ingame_panel, false);
            show(container->Manager_panel_, true);
            EndDay();
            state = State::InMenu;
            // The merge button's badge says that products wait to be placed; only then.
            if (container->AlertImage) container->AlertImage->ShowAlertImage(total_products() > 0);
            break;
        }
    }
}

void Game_controller::CheckSave() {
    Goose_count = Save::Goose_count_Get();
    Goat_count = Save::Goat_count_Get();
    Ostrich_count = Save::Ostrich_count_Get();
    Pig_count = Save::Pig_count_Get();
    Cow_count = Save::Cow_count_Get();
    Horse_count = Save::Horse_count_Get();
    Sheep_count = Save::Sheep_count_Get();
    Chicken_count = Save::Chicken_count_Get();
    Goose_res = Save::Goose_res_Get();
    Goat_res = Save::Goat_res_Get();
    Ostrich_res = Save::Ostrich_res_Get();
    Pig_res = Save::Pig_res_Get();
    Cow_res = Save::Cow_res_Get();
    Horse_res = Save::Horse_res_Get();
    Sheep_res = Save::Sheep_res_Get();
    Chicken_res = Save::Chicken_res_Get();
    feed_Bust_count = Save::Feed_bust_count_Get();
    time_Bust_count = Save::Time_bust_count_Get();
    Day = Save::Day_Get();
    gold = Save::Gold_Get();
}

void Game_controller::SaveAll() {
    Save::Save_Goose_count(Goose_count);
    Save::Save_Goat_count(Goat_count);
    Save::Save_Ostrich_count(Ostrich_count);
    Save::Save_Pig_count(Pig_count);
    Save::Save_Cow_count(Cow_count);
    Save::Save_Horse_count(Horse_count);
    Save::Save_Sheep_count(Sheep_count);
    Save::Save_Chicken_count(Chicken_count);
    Save::Save_Goose_res(Goose_res);
    Save::Save_Goat_res(Goat_res);
    Save::Save_Ostrich_rest(Ostrich_res);
    Save::Save_Pig_res(Pig_res);
    Save::Save_Cow_res(Cow_res);
    Save::Save_Horse_res(Horse_res);
    Save::Save_Chicken_res(Chicken_res);
    Save::Save_Sheep_res(Sheep_res);
    Save::Save_Feed_bust(feed_Bust_count);
    Save::Save_Time_bust(time_Bust_count);
    Save::Save_Day(Day);
    Save::Save_Gold(gold);
    Save::SaveStats();
    ++saves;
}

void Game_controller::REsetSaves() { engine().prefs().delete_all(); }

void Game_controller::DayLenghCalculating(int start, int StepPerAnimal) {
    int n = total_animals();
    if (n > 0) {
        Day_length = start + StepPerAnimal * (n - 1);
    } else {
        set_button(StartDayButton, false);
        if (n == 0) Day_length = 0;
    }
}

void Game_controller::CheckActiveRessources() {
    if (total_products() <= 0 && container->AlertImage) container->AlertImage->ShowAlertImage(false);
}

// ---- displays ------------------------------------------------------------------------------

void Game_controller::DisplayGold() {
    if (container->switchButton_ui) container->switchButton_ui->Display_Gold_earned(gold);
}

void Game_controller::DisplayBusters_count() {
    if (container->Inventory_ui) container->Inventory_ui->Display_Busters_Count(feed_Bust_count, time_Bust_count);
    if (container->Manager_ui) container->Manager_ui->Display_Bust_counts(feed_Bust_count, time_Bust_count);
}

void Game_controller::DisplayBusters_price() {
    if (container->Manager_ui && container->busters_price)
        container->Manager_ui->DisplayBusters_price(container->busters_price->Feed_bust_price,
                                                    container->busters_price->Time_bust_price);
}

void Game_controller::DisplayAnimalsCountInManagerPanel() {
    if (Manager_panel* m = container->Manager_panel_.get())
        m->AnimalsCount(Goose_count, Goat_count, Ostrich_count, Pig_count, Cow_count, Horse_count, Sheep_count,
                        Chicken_count);
}

void Game_controller::DisplayActive_inactive_paddock() {
    if (Manager_panel* m = container->Manager_panel_.get())
        for (AnimalPaddock* p : container->paddocks()) m->DisplayManagerPanel(*p);
}
