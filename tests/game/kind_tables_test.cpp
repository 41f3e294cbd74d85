// Per-kind fields reached by kind: in the built game scene every kind's paddock, template, shop
// sign and end-of-day lines are that kind's own, and per-kind numbers handed over in kind order
// land in the fields named after their kinds.
#include <gtest/gtest.h>

#include <string>

#include "game/display_shop_image.h"
#include "core/economy_assets.h"
#include "game/manager_panel.h"
#include "herd/animal_paddock.h"
#include "support/game_fixture.h"
#include "ui/finish_ui.h"
#include "ui/result_ui.h"

using namespace farm;

using testing_support::GameFixture;

namespace {

// A field left unset gives a name that matches no expected one, so the test reports a mismatch and
// does not dereference null.
std::string name_of(const engine::Component* c) {
    return c ? c->object().name : "(none)";
}

}  // namespace

TEST_F(GameFixture, EveryKindReachesItsOwnPaddockTemplateSignAndLines) {
    start();
    frames(1);
    Container& c = *controller().container;
    Manager_panel& panel = *c.scene().find_first<Manager_panel>();
    Finish_Ui& f = *c.scene().find_first<Finish_Ui>();
    Result_ui& r = *c.scene().find_first<Result_ui>();
    // The named fields in kind order, as the screens' code reads them.
    const PerKind<engine::ui::Text*> finish_lines = {
        f.Die_Goose_text.get(), f.Die_Goat_text.get(),  f.Die_Ostrich_text.get(), f.Die_Pig_text.get(),
        f.Die_Cow_text.get(),   f.Die_Horse_text.get(), f.Die_Sheep_text.get(),   f.Die_Chicken_text.get()};
    // Written out field by field, without the lookup by kind, so that the lookup can be checked
    // against it below. The order has to be that of kAllKinds, because kind_index picks the entry.
    const PerKind<engine::ui::Text*> result_lines = {
        r.income_Goose_text.get(), r.income_Goat_text.get(),   r.incomeP_Ostrich_text.get(),
        r.income_Pig_text.get(),   r.income_Cow_text.get(),    r.income_Horse_text.get(),
        r.income_Sheep_text.get(), r.income_Chicken_text.get()};
    for (AnimalKind k : kAllKinds) {
        std::string kind(kind_name(k));
        SCOPED_TRACE(kind);
        // An ASSERT leaves the whole test at the first kind that fails, which keeps the next line
        // from dereferencing a null paddock.
        ASSERT_NE(c.paddock(k), nullptr);
        EXPECT_EQ(c.paddock(k)->type, k);
        ASSERT_NE(c.prefab(k), nullptr);
        EXPECT_EQ(c.prefab(k)->name, kind);

        Manager_panel::KindView v = panel.view(k);
        // The view hands out pointers to the panel's reference fields, hence the get() to reach
        // the component; its object's name tells which kind's field the view picked.
        EXPECT_EQ(name_of(v.price->get()), kind + "AnimalPriceText");
        EXPECT_EQ(name_of(v.paddock_price->get()), kind + "PaddockPriceText");
        EXPECT_EQ(name_of(v.panel->get()), kind + "Sign");
        ASSERT_EQ(v.counts->size(), 2u);
        EXPECT_EQ(name_of(v.counts->front().get()), kind + "AnimalCountText");

        // Two separate links are checked: the scene put the right object into the named field, and
        // line_text() returns that same field. Either could mix up two kinds while the other
        // holds.
        EXPECT_EQ(name_of(finish_lines[kind_index(k)]), "FinishLine_" + kind);
        EXPECT_EQ(f.line_text(k).get(), finish_lines[kind_index(k)]);
        EXPECT_EQ(name_of(result_lines[kind_index(k)]), "ResultIncome_" + kind);
        EXPECT_EQ(r.income_text(k).get(), result_lines[kind_index(k)]);
    }
}

TEST_F(GameFixture, PerKindNumbersInKindOrderLandWithTheirKinds) {
    start();
    frames(1);
    Game_controller& gc = controller();
    Manager_panel& panel = *gc.scene().find_first<Manager_panel>();
    Result_ui& r = *gc.scene().find_first<Result_ui>();
    // Eight different numbers, so two kinds exchanged anywhere on the way give a wrong value:
    // Ostrich has index 2 and must read 3 throughout.
    const PerKind<int> numbers = {1, 2, 3, 4, 5, 6, 7, 8};  // Goose ... Chicken

    // Designated initializers must follow the declaration order of the fields, so moving a field
    // in PerKindValues stops this from compiling.
    PerKindValues values{
        .Goose = 1, .Goat = 2, .Ostrich = 3, .Pig = 4, .Cow = 5, .Horse = 6, .Sheep = 7, .Chicken = 8};
    for (AnimalKind k : kAllKinds) EXPECT_EQ(values.of(k), numbers[kind_index(k)]) << kind_name(k);

    panel.AnimalsCount(numbers);
    EXPECT_EQ((PerKind<int>{panel.Goose_count, panel.Goat_count, panel.Ostrich_count, panel.Pig_count,
                            panel.Cow_count, panel.Horse_count, panel.Sheep_count, panel.Chicken_count}),
              numbers);

    // Reads the stocks by field name, so a wrong lookup by kind inside GetResources cannot hide
    // behind the same mistake here.
    auto stocks = [&] {
        return PerKind<int>{gc.Goose_res, gc.Goat_res,  gc.Ostrich_res, gc.Pig_res,
                            gc.Cow_res,   gc.Horse_res, gc.Sheep_res,   gc.Chicken_res};
    };
    // Taken before both calls, so the check is on growth and holds whatever stock the game starts
    // with. If Gold_earned added to the stocks too, Ostrich would grow by 6 and not 3.
    PerKind<int> before = stocks();
    r.Gold_earned(numbers);  // only shows them
    gc.GetResources(numbers);
    PerKind<int> after = stocks();
    const PerKind<std::string> shown = {r.income_Goose_text->text,    r.income_Goat_text->text,
                                        r.incomeP_Ostrich_text->text, r.income_Pig_text->text,
                                        r.income_Cow_text->text,      r.income_Horse_text->text,
                                        r.income_Sheep_text->text,    r.income_Chicken_text->text};
    for (AnimalKind k : kAllKinds) {
        SCOPED_TRACE(kind_name(k));
        std::size_t i = kind_index(k);
        // The line shows the bare number, with no sign or unit around it.
        EXPECT_EQ(shown[i], std::to_string(numbers[i]));
        EXPECT_EQ(after[i], before[i] + numbers[i]) << "the products go to the kind's stock";
    }
}
