// The game's texts in Russian. Terms: gold — золото, paddock — загон, merge — соединить,
// booster — бустер, feed — корм, time booster — часы, day — день. Russian tells three plural forms
// apart (1 секунда, 2 секунды, 5 секунд) and groups thousands from five digits with a no-break space.
#include "content/texts.h"

namespace content {

namespace {

engine::PluralForm russian_plural(long long n) {
    // The sign is dropped first because % in C++ keeps the sign of its left operand: -21 % 10 is
    // -1 and would match neither test below. With the sign gone, -21 is treated as 21 and takes
    // the same form.
    long long m = n < 0 ? -n : n;
    // 1, 21 and 101 take this form. 11 and 111 also end in 1, but their last two digits are 11, so
    // they are turned away here, and a last digit of 1 fails the next test too, which leaves them
    // with Many.
    if (m % 10 == 1 && m % 100 != 11) return engine::PluralForm::One;
    // 2, 3, 4, 22 and 104 pass. The second half keeps out 12, 13 and 14 in each hundred: 112 ends
    // in 2, yet 112 % 100 is 12, neither below 12 nor above 14, so it goes on to Many. 22 passes
    // because 22 is above 14.
    if (m % 10 >= 2 && m % 10 <= 4 && (m % 100 < 12 || m % 100 > 14)) return engine::PluralForm::Few;
    // Left for this form are the numbers ending in 0 or in 5 to 9, and those whose last two digits
    // are 11 to 14: 0, 5, 11, 14, 20 and 111 all arrive here.
    return engine::PluralForm::Many;
}

}  // namespace

// Builds the whole table afresh at each call and returns it by value. install_texts() adds it to
// the shared TextTable after English, which is the fallback, so keep the ids spelled exactly as in
// the other languages. A new text with a counted noun needs three entries, #one, #few and #many,
// one for each form russian_plural can return. A text whose noun does not change with the number,
// such as reward_gold or day_results, does with one.
engine::Language russian() {
    // The designated initialisers must stay in the order in which engine::Language declares its
    // members. Places such as {n} and {grant} are kept letter for letter. Some texts quote a
    // button: walk_ready repeats start_day, and merge_walk_sell repeats sell, so change them
    // together. The words low, medium and high are feminine to agree with ГРАФИКА. The 30 seconds
    // in page_boosters_text are written out, noun form included, and do not follow {n}. In the
    // escaped dash the space after \x94 also ends the escape, since a hex digit there would be
    // read as part of it.
    return {
        .code = "ru",
        .own_name = "Русский",
        .plural = russian_plural,
        .numbers = {.group = "\xC2\xA0", .group_from = 5},
        .texts = {
            {"language_name", "Русский"},
            {"game_title", "PASTURINE"},
            {"loading", "Ферма просыпается..."},
            {"close_mark", "X"},
            {"page_back", "<"},
            {"page_next", ">"},
            {"ok", "ОК"},
            {"continue", "ДАЛЬШЕ"},
            {"well_done", "МОЛОДЕЦ!"},
            {"plus_gold", "+{n}"},

            {"start_day", "НАЧАТЬ ДЕНЬ"},
            {"shop", "ЛАВКА"},
            {"merge", "СОЕДИНИТЬ"},
            {"boosters", "БУСТЕРЫ"},
            {"buy", "КУПИТЬ"},
            {"reward_gold", "+{n} ЗОЛОТА"},
            {"not_enough_gold", "Не хватает золота"},
            {"max", "МАКС."},
            {"share", "ССЫЛКА"},
            {"share_copied", "ГОТОВО!"},
            {"share_not_copied", "НЕ ВЫШЛО"},
            {"save_failed", "Не удалось сохранить игру \xE2\x80\x94 освободи место"},

            {"kind.Goose", "Гусь"},
            {"kind.Goat", "Коза"},
            {"kind.Ostrich", "Страус"},
            {"kind.Pig", "Свинья"},
            {"kind.Cow", "Корова"},
            {"kind.Horse", "Лошадь"},
            {"kind.Sheep", "Овца"},
            {"kind.Chicken", "Курица"},

            {"drag_to_field", "тяни в поле"},
            {"herd_them_home", "ВСЕХ ДОМОЙ!"},
            {"all_home", "ВСЕ ДОМА!"},
            {"some_lost", "КТО-ТО ПОТЕРЯЛСЯ..."},
            {"day_label", "ДЕНЬ"},
            {"day_results", "Итоги дня {n}"},

            {"merge_and_sell", "СОЕДИНИ И ПРОДАЙ"},
            {"sell", "ПРОДАТЬ"},
            {"merge_walk_tap_egg", "Нажми на кнопку с яйцом дважды, чтобы положить на доску два яйца."},
            {"merge_walk_drag", "Перетащи одно яйцо на другое, чтобы соединить их."},
            {"merge_walk_sell", "Теперь перетащи пару яиц на ПРОДАТЬ и получи золото."},
            {"merge_walk_done", "Так можно соединять и продавать продукты каждого дня."},

            {"welcome_title", "ДОБРО ПОЖАЛОВАТЬ НА ФЕРМУ!"},
            {"welcome_text", "Нажми на табличку у загона для кур, чтобы купить его, а потом купи двух кур."},
            {"herding", "ВЫПАС"},
            {"first_day_page0", "Нажми на землю позади животного: оно убежит от касания."},
            {"first_day_page1", "Гони каждое животное в открытые ворота его загона."},
            {"first_day_page2", "Загон закрывается, когда все его животные дома. Успей загнать их, пока не вышло время!"},
            {"first_day_end_text", "Первый день окончен. Каждое животное дома даёт продукт: его можно соединить и продать."},
            {"merge_intro_title", "СОЕДИНЯЙ!"},
            {"merge_intro_text", "Соедини два одинаковых продукта, чтобы получить лучший, а потом продай его за золото."},
            {"second_day_text#one", "Корм приманивает животных своего вида. Часы добавляют {n} секунду."},
            {"second_day_text#few", "Корм приманивает животных своего вида. Часы добавляют {n} секунды."},
            {"second_day_text#many", "Корм приманивает животных своего вида. Часы добавляют {n} секунд."},
            {"second_day_follow", "Перетащи корм в поле рядом с животными."},

            {"walk_free_gold", "Нажми {grant}, чтобы получить золото бесплатно."},
            {"walk_once_more", "Нажми {grant} ещё раз."},
            {"walk_open_shop", "Теперь открой ЛАВКУ."},
            {"walk_buy_feed", "Купи КОРМ: мешок приманивает животных его вида, и они стоят на месте."},
            {"walk_buy_clock#one", "Купи ЧАСЫ: они добавляют к дню {n} секунду."},
            {"walk_buy_clock#few", "Купи ЧАСЫ: они добавляют к дню {n} секунды."},
            {"walk_buy_clock#many", "Купи ЧАСЫ: они добавляют к дню {n} секунд."},
            {"walk_close_shop", "Закрой лавку."},
            {"walk_ready", "Готово! Нажми НАЧАТЬ ДЕНЬ."},
            {"walk_open_boosters", "Открой свои бустеры."},
            {"walk_press_clock#one", "Нажми на часы: ещё {n} секунда!"},
            {"walk_press_clock#few", "Нажми на часы: ещё {n} секунды!"},
            {"walk_press_clock#many", "Нажми на часы: ещё {n} секунд!"},
            {"walk_drag_feed", "Перетащи мешок корма в поле, рядом с животными."},

            {"paused", "ПАУЗА"},
            {"sound", "ЗВУК"},
            {"music", "МУЗЫКА"},
            {"on", "ВКЛ"},
            {"off", "ВЫКЛ"},
            {"graphics", "ГРАФИКА"},
            {"low", "НИЗКАЯ"},
            {"medium", "СРЕДНЯЯ"},
            {"high", "ВЫСОКАЯ"},
            {"how_to_play", "КАК ИГРАТЬ"},
            {"resume", "ИГРАТЬ"},
            {"settings", "НАСТРОЙКИ"},
            {"language", "ЯЗЫК"},
            {"language_system", "СИСТЕМНЫЙ"},
            {"back", "НАЗАД"},
            {"text_size", "РАЗМЕР ТЕКСТА"},
            {"text_normal", "ОБЫЧНЫЙ"},
            {"text_large", "КРУПНЫЙ"},
            {"vibration", "ВИБРАЦИЯ"},

            // What the player is told when progress or the board cannot be saved.
            {"notice.save_file_damaged", "Игру здесь не сохранить: файл сохранения повреждён, и заменить его нельзя"},
            {"notice.farm_open_elsewhere", "Эта ферма открыта в другой игре: прогресс не сохраняется"},
            {"notice.data_folder_read_only", "Игру здесь не сохранить: папка данных только для чтения"},
            {"notice.save_file_read_only", "Игру здесь не сохранить: файл сохранения только для чтения"},
            {"notice.browser_keeps_no_data", "Игру здесь не сохранить: этот браузер не хранит данные страницы"},
            {"notice.board_read_only", "Доску для соединения здесь не сохранить \xE2\x80\x94 она останется как есть до перезапуска игры"},

            {"page_herding_title", "ВЫПАС"},
            {"page_herding_text", "Нажми на землю прямо позади животного: оно убежит от касания. Загони каждое животное домой, в его загон."},
            {"page_gates_title", "ВОРОТА"},
            {"page_gates_text", "Когда начинается день, ворота открываются и животные выбегают. Загон закрывает ворота, когда все его животные дома. Закрой все, пока не вышло время!"},
            {"page_boosters_title", "БУСТЕРЫ"},
            {"page_boosters_text", "Перетащи бустер корма в поле, и животные его вида придут поесть. Часы дают ещё 30 секунд."},
            {"page_merging_title", "СОЕДИНЕНИЕ"},
            {"page_merging_text", "Каждое животное, которое к концу дня дома, даёт продукт. Положи продукты на доску и соедини два одинаковых, чтобы получить лучший."},
            {"page_selling_title", "ПРОДАЖА"},
            {"page_selling_text", "Перетащи продукт на ПРОДАТЬ, чтобы получить золото. Трать золото на загоны, животных и бустеры."},
            // The motion switch of the settings.
            {"reduced_motion", "МЕНЬШЕ ДВИЖЕНИЯ"},
        },
    };
}

}  // namespace content
