// The game's texts in German. Terms: gold — Gold, paddock — Gehege, merge — vereinen,
// booster — Booster, feed — Futter, time booster — Uhr, day — Tag. Thousands are grouped with a
// point from five digits on.
#include "content/texts.h"

namespace content {

namespace {

// Gives German its own rule for the `.plural` field, kept apart from the English one although both
// return the same form for any n. It is local to this file and leaves it only through the Language
// that german() returns. The noun takes an ending in the plural, Sekunde and Sekunden, so the
// clock's texts need a "#one" and a "#other" wording. In "Ergebnis von Tag {n}" the number names a
// day instead of counting days, so one wording is enough.
engine::PluralForm german_plural(long long n) {
    // 0 takes the plural in German ("0 Sekunden"), so it gives Other along with 2, 30 and the
    // negative numbers. For n = 1 walk_buy_clock#one reads "Sie gibt einem Tag 1 Sekunde dazu";
    // for n = 30 walk_buy_clock#other reads "Sie gibt einem Tag 30 Sekunden dazu". Brazilian
    // Portuguese parts from this rule at 0, which is why the rule belongs to the language and is
    // not shared by all.
    return n == 1 ? engine::PluralForm::One : engine::PluralForm::Other;
}

}  // namespace

// Builds the German table on each call and returns it by value. With `.group_from = 5` a reward of
// 1234 stays whole, "+1234 GOLD", while 12345 becomes "+12.345 GOLD"; a value of 4 would put a
// point into the first as well. The 30 in page_boosters_text is typed into the text, not a place,
// so neither the grouping nor the plural rule touches it. An id missing here shows its English
// text among the German ones. `.own_name` and language_name both say "Deutsch" and should be kept
// alike.
engine::Language german() {
    // Texts that quote a button must match its label letter for letter: walk_ready names TAG
    // STARTEN, walk_open_shop LADEN and merge_walk_sell VERKAUF. "continue" and "resume" both read
    // WEITER but stay separate ids, as English words them differently. Umlauts and ß stand in the
    // source as themselves while the dash is spelled in UTF-8 bytes, so the file has to be saved
    // and compiled as UTF-8 for the two to agree. Keep the space after the dash: without it the b
    // of "bitte" in save_failed would run into the escape as a hex digit.
    return {
        .code = "de",
        .own_name = "Deutsch",
        .plural = german_plural,
        .numbers = {.group = ".", .group_from = 5},
        .texts = {
            {"language_name", "Deutsch"},
            {"game_title", "PASTURINE"},
            {"loading", "Der Hof wacht auf..."},
            {"close_mark", "X"},
            {"page_back", "<"},
            {"page_next", ">"},
            {"ok", "OK"},
            {"continue", "WEITER"},
            {"well_done", "GUT GEMACHT!"},
            {"plus_gold", "+{n}"},

            {"start_day", "TAG STARTEN"},
            {"shop", "LADEN"},
            {"merge", "VEREINEN"},
            {"boosters", "BOOSTER"},
            {"buy", "KAUFEN"},
            {"reward_gold", "+{n} GOLD"},
            {"not_enough_gold", "Nicht genug Gold"},
            {"max", "MAX"},
            {"share", "TEILEN"},
            {"share_copied", "KOPIERT!"},
            {"share_not_copied", "FEHLER"},
            {"save_failed", "Spielstand nicht gespeichert \xE2\x80\x94 bitte Speicher freigeben"},

            {"kind.Goose", "Gans"},
            {"kind.Goat", "Ziege"},
            {"kind.Ostrich", "Strauß"},
            {"kind.Pig", "Schwein"},
            {"kind.Cow", "Kuh"},
            {"kind.Horse", "Pferd"},
            {"kind.Sheep", "Schaf"},
            {"kind.Chicken", "Huhn"},

            {"drag_to_field", "aufs Feld ziehen"},
            {"herd_them_home", "ALLE NACH HAUSE!"},
            {"all_home", "ALLE DAHEIM!"},
            {"some_lost", "EINIGE SIND WEG..."},
            {"day_label", "TAG"},
            {"day_results", "Ergebnis von Tag {n}"},

            {"merge_and_sell", "VEREINEN & VERKAUFEN"},
            {"sell", "VERKAUF"},
            {"merge_walk_tap_egg", "Tippe zweimal auf den Eier-Knopf, um beide Eier aufs Brett zu legen."},
            {"merge_walk_drag", "Zieh ein Ei auf das andere, um sie zu vereinen."},
            {"merge_walk_sell", "Zieh jetzt das Eierpaar auf VERKAUF, um Gold dafür zu bekommen."},
            {"merge_walk_done", "So kannst du die Produkte jedes Tages vereinen und verkaufen."},

            {"welcome_title", "WILLKOMMEN AUF DEINEM HOF!"},
            {"welcome_text", "Tippe auf das Schild am Hühnergehege, um es zu kaufen, und kauf dann zwei Hühner."},
            {"herding", "HÜTEN"},
            {"first_day_page0", "Tippe hinter einem Tier auf den Boden: Es läuft vor deinem Tippen davon."},
            {"first_day_page1", "Treib jedes Tier durch das offene Tor seines eigenen Geheges."},
            {"first_day_page2", "Ein Gehege schließt, wenn alle seine Tiere daheim sind. Hol sie rein, bevor die Zeit abläuft!"},
            {"first_day_end_text", "Dein erster Tag ist vorbei. Jedes Tier daheim bringt dir ein Produkt zum Vereinen und Verkaufen."},
            {"merge_intro_title", "VEREINEN!"},
            {"merge_intro_text", "Leg zwei gleiche Produkte zusammen, um ein besseres zu machen, und verkauf es dann für Gold."},
            {"second_day_text#one", "Futter lockt die Tiere seiner Art an. Die Uhr gibt {n} Sekunde dazu."},
            {"second_day_text#other", "Futter lockt die Tiere seiner Art an. Die Uhr gibt {n} Sekunden dazu."},
            {"second_day_follow", "Zieh das Futter aufs Feld, nah an deine Tiere."},

            {"walk_free_gold", "Drück {grant} für Gold gratis."},
            {"walk_once_more", "Drück {grant} noch einmal."},
            {"walk_open_shop", "Öffne jetzt den LADEN."},
            {"walk_buy_feed", "Kauf FUTTER: Ein Sack lockt die Tiere seiner Art zum Fressen an, so bleiben sie stehen."},
            {"walk_buy_clock#one", "Kauf eine UHR: Sie gibt einem Tag {n} Sekunde dazu."},
            {"walk_buy_clock#other", "Kauf eine UHR: Sie gibt einem Tag {n} Sekunden dazu."},
            {"walk_close_shop", "Schließ den Laden."},
            {"walk_ready", "Fertig! Drück TAG STARTEN."},
            {"walk_open_boosters", "Öffne deine Booster."},
            {"walk_press_clock#one", "Drück die Uhr: {n} Sekunde mehr!"},
            {"walk_press_clock#other", "Drück die Uhr: {n} Sekunden mehr!"},
            {"walk_drag_feed", "Zieh einen Sack Futter aufs Feld, nah an deine Tiere."},

            {"paused", "PAUSE"},
            {"sound", "TON"},
            {"music", "MUSIK"},
            {"on", "AN"},
            {"off", "AUS"},
            {"graphics", "GRAFIK"},
            {"low", "NIEDRIG"},
            {"medium", "MITTEL"},
            {"high", "HOCH"},
            {"how_to_play", "SO GEHT'S"},
            {"resume", "WEITER"},
            {"settings", "EINSTELLUNGEN"},
            {"language", "SPRACHE"},
            {"language_system", "WIE DAS GERÄT"},
            {"back", "ZURÜCK"},
            {"text_size", "TEXTGRÖSSE"},
            {"text_normal", "NORMAL"},
            {"text_large", "GROSS"},
            {"vibration", "VIBRATION"},

            // What the player is told when progress or the board cannot be saved.
            {"notice.save_file_damaged", "Hier wird nicht gespeichert: Die Spielstanddatei ist beschädigt und lässt sich nicht ersetzen"},
            {"notice.farm_open_elsewhere", "Ein anderes Spiel hat diesen Hof offen: Der Spielstand wird nicht gespeichert"},
            {"notice.data_folder_read_only", "Hier wird nicht gespeichert: Der Datenordner ist schreibgeschützt"},
            {"notice.save_file_read_only", "Hier wird nicht gespeichert: Die Spielstanddatei ist schreibgeschützt"},
            {"notice.browser_keeps_no_data", "Hier wird nicht gespeichert: Dieser Browser behält keine Daten der Seite"},
            {"notice.board_read_only", "Das Brett zum Vereinen wird hier nicht gespeichert \xE2\x80\x94 es bleibt so, bis das Spiel neu startet"},

            {"page_herding_title", "HÜTEN"},
            {"page_herding_text", "Tippe direkt hinter einem Tier auf den Boden: Es läuft vor deinem Tippen davon. Treib jedes Tier nach Hause in sein eigenes Gehege."},
            {"page_gates_title", "TORE"},
            {"page_gates_text", "Wenn der Tag beginnt, öffnen sich die Tore und die Tiere laufen hinaus. Ein Gehege schließt sein Tor, sobald alle seine Tiere daheim sind. Schließ alle, bevor die Zeit abläuft!"},
            {"page_boosters_title", "BOOSTER"},
            {"page_boosters_text", "Zieh einen Futter-Booster aufs Feld, und die Tiere seiner Art kommen fressen. Die Uhr gibt dir 30 Sekunden mehr."},
            {"page_merging_title", "VEREINEN"},
            {"page_merging_text", "Jedes Tier, das am Ende des Tages daheim ist, bringt ein Produkt. Leg sie aufs Brett und zieh zwei gleiche zusammen, um ein besseres zu machen."},
            {"page_selling_title", "VERKAUFEN"},
            {"page_selling_text", "Zieh ein Produkt auf VERKAUF, um Gold dafür zu bekommen. Gib dein Gold für Gehege, Tiere und Booster aus."},
            // The motion switch of the settings.
            {"reduced_motion", "WENIGER BEWEGUNG"},
        },
    };
}

}  // namespace content
