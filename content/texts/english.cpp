// The game's texts in English: every other language falls back to these, and has the same ids.
#include "content/texts.h"

namespace content {

namespace {

// Chooses which wording of a counted text English uses. english() stores this function in the
// language's `.plural` field, so its signature has to stay one that field accepts. The result
// tells apart the ids that come in pairs ending in "#one" and "#other", here second_day_text,
// walk_buy_clock and walk_press_clock. A text whose noun changes with its number needs both
// halves, while one like "+{n} GOLD" reads the same for any number and has a single id.
engine::PluralForm english_plural(long long n) {
    // The whole number is compared, not its last digit, so 21 and 101 give Other just as 2 does.
    // Zero and negative numbers give Other too, which suits the English "0 seconds". With n = 1
    // the clock's line is walk_press_clock#one, "Press the clock: 1 more second!"; with n = 30 it
    // is walk_press_clock#other, "Press the clock: 30 more seconds!".
    return n == 1 ? engine::PluralForm::One : engine::PluralForm::Other;
}

}  // namespace

// Builds the English table afresh on each call and returns it by value, so a change to one result
// reaches no other. Since the other languages fall back to this one, an id left out here has no
// further table behind it: add a new id here first, then in the others. pseudo_language() is
// English made longer, so rewording a text here changes the fit checks' text as well. Renaming an
// id means changing the code that asks for it and the other languages' tables together.
engine::Language english() {
    // The designated initialisers must follow the order in which engine::Language declares its
    // fields, or this does not compile. {n} and {grant} are places for values, so their spelling
    // must survive a rewording. Some texts quote a button: walk_ready names START DAY,
    // walk_open_shop names SHOP and merge_walk_sell names SELL, so a new label has to be changed
    // in both. The dash is written as its three UTF-8 bytes, and the space after it also ends the
    // last escape: in save_failed the f of "free" would otherwise be read as another hex digit.
    return {
        .code = "en",
        .own_name = "English",
        .plural = english_plural,
        .numbers = {},  // plain decimal, never grouped
        .texts = {
            {"language_name", "English"},
            {"game_title", "PASTURINE"},
            {"loading", "Waking up the farm..."},
            {"close_mark", "X"},
            {"page_back", "<"},
            {"page_next", ">"},
            {"ok", "OK"},
            {"continue", "CONTINUE"},
            {"well_done", "WELL DONE!"},
            {"plus_gold", "+{n}"},

            // The manager mode.
            {"start_day", "START DAY"},
            {"shop", "SHOP"},
            {"merge", "MERGE"},
            {"boosters", "BOOSTERS"},
            {"buy", "BUY"},
            {"reward_gold", "+{n} GOLD"},
            {"not_enough_gold", "Not enough gold"},
            {"max", "MAX"},
            {"share", "SHARE"},
            {"share_copied", "COPIED!"},
            {"share_not_copied", "NOT COPIED"},
            {"save_failed", "Progress could not be saved \xE2\x80\x94 free some space"},

            // The kinds, as the rows and the feed buttons name them.
            {"kind.Goose", "Goose"},
            {"kind.Goat", "Goat"},
            {"kind.Ostrich", "Ostrich"},
            {"kind.Pig", "Pig"},
            {"kind.Cow", "Cow"},
            {"kind.Horse", "Horse"},
            {"kind.Sheep", "Sheep"},
            {"kind.Chicken", "Chicken"},

            // The day and its end.
            {"drag_to_field", "drag to field"},
            {"herd_them_home", "HERD THEM HOME!"},
            {"all_home", "ALL HOME!"},
            {"some_lost", "SOME GOT LOST..."},
            {"day_label", "DAY"},
            {"day_results", "Day {n} Results"},

            // The merge board.
            {"merge_and_sell", "MERGE & SELL"},
            {"sell", "SELL"},
            {"merge_walk_tap_egg", "Tap the egg button twice to put both eggs on the board."},
            {"merge_walk_drag", "Drag one egg onto the other to merge them."},
            {"merge_walk_sell", "Now drag the Egg Pair onto SELL to turn it into gold."},
            {"merge_walk_done", "Every day's products can be merged and sold like this."},

            // The first days' panels.
            {"welcome_title", "WELCOME TO YOUR FARM!"},
            {"welcome_text", "Tap the sign by the chicken paddock to buy it, then buy two chickens."},
            {"herding", "HERDING"},
            {"first_day_page0", "Tap the ground behind an animal: it runs away from your tap."},
            {"first_day_page1", "Drive each animal through the open gate of its own paddock."},
            {"first_day_page2", "A paddock shuts when all its animals are home. Get them in before the time runs out!"},
            {"first_day_end_text", "Your first day is over. Every animal at home gives you a product to merge and sell."},
            {"merge_intro_title", "MERGE!"},
            {"merge_intro_text", "Put two equal products together to make a better one, then sell it for gold."},
            {"second_day_text#one", "Feed draws animals of its kind. The clock adds {n} second."},
            {"second_day_text#other", "Feed draws animals of its kind. The clock adds {n} seconds."},
            {"second_day_follow", "Drag the feed onto the field near your animals."},

            // The booster walkthrough.
            {"walk_free_gold", "Press {grant} for free gold."},
            {"walk_once_more", "Press {grant} once more."},
            {"walk_open_shop", "Now open the SHOP."},
            {"walk_buy_feed", "Buy FEED: a sack draws animals of its kind to eat, so they stay put."},
            {"walk_buy_clock#one", "Buy a CLOCK: it adds {n} second to a day."},
            {"walk_buy_clock#other", "Buy a CLOCK: it adds {n} seconds to a day."},
            {"walk_close_shop", "Close the shop."},
            {"walk_ready", "Ready! Press START DAY."},
            {"walk_open_boosters", "Open your boosters."},
            {"walk_press_clock#one", "Press the clock: {n} more second!"},
            {"walk_press_clock#other", "Press the clock: {n} more seconds!"},
            {"walk_drag_feed", "Drag a feed sack onto the field, near your animals."},

            // The pause panel and its settings.
            {"paused", "PAUSED"},
            {"sound", "SOUND"},
            {"music", "MUSIC"},
            {"on", "ON"},
            {"off", "OFF"},
            {"graphics", "GRAPHICS"},
            {"low", "LOW"},
            {"medium", "MEDIUM"},
            {"high", "HIGH"},
            {"how_to_play", "HOW TO PLAY"},
            {"resume", "RESUME"},
            {"settings", "SETTINGS"},
            {"language", "LANGUAGE"},
            {"language_system", "AS THE DEVICE"},
            {"back", "BACK"},
            {"text_size", "TEXT SIZE"},
            {"text_normal", "NORMAL"},
            {"text_large", "LARGE"},
            {"vibration", "VIBRATION"},

            // What the player is told when progress or the board cannot be saved.
            {"notice.save_file_damaged", "Progress cannot be saved here: the save file is damaged and cannot be replaced"},
            {"notice.farm_open_elsewhere", "Another game has this farm open: progress is not saved"},
            {"notice.data_folder_read_only", "Progress cannot be saved here: the data folder is read-only"},
            {"notice.save_file_read_only", "Progress cannot be saved here: the save file is read-only"},
            {"notice.browser_keeps_no_data", "Progress cannot be saved here: this browser keeps no data for the page"},
            {"notice.board_read_only", "The merge board cannot be saved here \xE2\x80\x94 it stays as it is until the game restarts"},

            // The how-to-play pages.
            {"page_herding_title", "HERDING"},
            {"page_herding_text", "Tap the ground just behind an animal: it runs away from your tap. Steer every animal home into its own paddock."},
            {"page_gates_title", "GATES"},
            {"page_gates_text", "When the day starts the gates open and the animals run out. A paddock shuts its gate once all its animals are home. Shut them all before the time runs out!"},
            {"page_boosters_title", "BOOSTERS"},
            {"page_boosters_text", "Drag a feed booster into the field and the animals of its kind come to eat. A time booster gives you 30 more seconds."},
            {"page_merging_title", "MERGING"},
            {"page_merging_text", "Every animal home at the end of a day gives a product. Put them on the board and drag two equal ones together to make a better one."},
            {"page_selling_title", "SELLING"},
            {"page_selling_text", "Drag a product onto SELL to turn it into gold. Spend your gold on paddocks, animals and boosters."},
            // The motion switch of the settings.
            {"reduced_motion", "REDUCED MOTION"},
        },
    };
}

}  // namespace content
