// The game's texts in Spanish. Terms: gold — oro, paddock — corral, merge — combinar,
// booster — potenciador, feed — pienso, time booster — reloj, day — día. Thousands are grouped with
// a point from five digits on.
#include "content/texts.h"

namespace content {

namespace {

// Two forms are enough here, so a counted text has two entries in the table below, #one and
// #other, where Russian needs three. The function hands back no Few or Many, and a text stored
// under #few or #many would match no form it returns. Like its Russian counterpart it sits in the
// unnamed namespace and is reached through .plural, so it can be changed without touching any
// other file.
engine::PluralForm spanish_plural(long long n) {
    // The whole number is compared, not its last digit: 1 gives "1 segundo", while 0, 2, 11, 21
    // and 101 give "segundos". That is the difference from Russian, where 21 goes with the
    // singular. The sign is not dropped either, so -1 takes Other. No remainder is computed, so a
    // number of any size or sign goes through the same single comparison.
    return n == 1 ? engine::PluralForm::One : engine::PluralForm::Other;
}

}  // namespace

// Returns a fresh table by value. install_texts() calls it once, as it leaves early when English
// is already in the TextTable, and choose_language() then selects a language by its code. Texts
// are keyed by id, so give each id one entry and spell it as in english(), the fallback for the
// other languages. When a counted text is added, add both its #one and its #other entry, and keep
// {n} in both, as second_day_text, walk_buy_clock and walk_press_clock do.
engine::Language spanish() {
    // The members stand in the order engine::Language declares them, which designated initialisers
    // require. With group_from at 5, 9999 stays whole and 10000 becomes 10.000. Several texts name
    // a button by its label: walk_open_shop quotes shop, walk_ready quotes start_day,
    // merge_walk_sell and page_selling_text quote sell, so a new label must be carried into them.
    // BAJOS, MEDIOS and ALTOS are plural to agree with GRÁFICOS. The clock's 30 seconds in
    // page_boosters_text are typed in, not filled from {n}. Keep the space after \x94: a digit or
    // a letter from a to f right behind it would join the escape.
    return {
        .code = "es",
        .own_name = "Español",
        .plural = spanish_plural,
        .numbers = {.group = ".", .group_from = 5},
        .texts = {
            {"language_name", "Español"},
            {"game_title", "PASTURINE"},
            {"loading", "La granja se despierta..."},
            {"close_mark", "X"},
            {"page_back", "<"},
            {"page_next", ">"},
            {"ok", "OK"},
            {"continue", "SEGUIR"},
            {"well_done", "¡BIEN HECHO!"},
            {"plus_gold", "+{n}"},

            {"start_day", "EMPEZAR DÍA"},
            {"shop", "TIENDA"},
            {"merge", "COMBINAR"},
            {"boosters", "POTENCIADORES"},
            {"buy", "COMPRAR"},
            {"reward_gold", "+{n} DE ORO"},
            {"not_enough_gold", "No tienes bastante oro"},
            {"max", "MÁX."},
            {"share", "COMPARTIR"},
            {"share_copied", "¡COPIADO!"},
            {"share_not_copied", "FALLÓ"},
            {"save_failed", "No se pudo guardar la partida \xE2\x80\x94 libera espacio"},

            {"kind.Goose", "Oca"},
            {"kind.Goat", "Cabra"},
            {"kind.Ostrich", "Avestruz"},
            {"kind.Pig", "Cerdo"},
            {"kind.Cow", "Vaca"},
            {"kind.Horse", "Caballo"},
            {"kind.Sheep", "Oveja"},
            {"kind.Chicken", "Gallina"},

            {"drag_to_field", "arrastra al campo"},
            {"herd_them_home", "¡TODOS A CASA!"},
            {"all_home", "¡TODOS EN CASA!"},
            {"some_lost", "ALGUNOS SE PERDIERON..."},
            {"day_label", "DÍA"},
            {"day_results", "Resultados del día {n}"},

            {"merge_and_sell", "COMBINAR Y VENDER"},
            {"sell", "VENDER"},
            {"merge_walk_tap_egg", "Toca dos veces el botón del huevo para poner los dos huevos en el tablero."},
            {"merge_walk_drag", "Arrastra un huevo sobre el otro para combinarlos."},
            {"merge_walk_sell", "Ahora arrastra el par de huevos a VENDER para convertirlo en oro."},
            {"merge_walk_done", "Los productos de cada día se combinan y se venden así."},

            {"welcome_title", "¡BIENVENIDO A TU GRANJA!"},
            {"welcome_text", "Toca el cartel del corral de las gallinas para comprarlo y luego compra dos gallinas."},
            {"herding", "PASTOREO"},
            {"first_day_page0", "Toca el suelo detrás de un animal: huirá de tu toque."},
            {"first_day_page1", "Lleva a cada animal por la puerta abierta de su corral."},
            {"first_day_page2", "Un corral se cierra cuando todos sus animales están en casa. ¡Mételos antes de que se acabe el tiempo!"},
            {"first_day_end_text", "Tu primer día ha terminado. Cada animal en casa te da un producto para combinar y vender."},
            {"merge_intro_title", "¡COMBINA!"},
            {"merge_intro_text", "Junta dos productos iguales para combinarlos en uno mejor y luego véndelo por oro."},
            {"second_day_text#one", "El pienso atrae a los animales de su tipo. El reloj añade {n} segundo."},
            {"second_day_text#other", "El pienso atrae a los animales de su tipo. El reloj añade {n} segundos."},
            {"second_day_follow", "Arrastra el pienso al campo, cerca de tus animales."},

            {"walk_free_gold", "Pulsa {grant} para conseguir oro gratis."},
            {"walk_once_more", "Pulsa {grant} otra vez."},
            {"walk_open_shop", "Ahora abre la TIENDA."},
            {"walk_buy_feed", "Compra PIENSO: un saco atrae a los animales de su tipo a comer y se quedan quietos."},
            {"walk_buy_clock#one", "Compra un RELOJ: añade {n} segundo al día."},
            {"walk_buy_clock#other", "Compra un RELOJ: añade {n} segundos al día."},
            {"walk_close_shop", "Cierra la tienda."},
            {"walk_ready", "¡Listo! Pulsa EMPEZAR DÍA."},
            {"walk_open_boosters", "Abre tus potenciadores."},
            {"walk_press_clock#one", "Pulsa el reloj: ¡{n} segundo más!"},
            {"walk_press_clock#other", "Pulsa el reloj: ¡{n} segundos más!"},
            {"walk_drag_feed", "Arrastra un saco de pienso al campo, cerca de tus animales."},

            {"paused", "PAUSA"},
            {"sound", "SONIDO"},
            {"music", "MÚSICA"},
            {"on", "SÍ"},
            {"off", "NO"},
            {"graphics", "GRÁFICOS"},
            {"low", "BAJOS"},
            {"medium", "MEDIOS"},
            {"high", "ALTOS"},
            {"how_to_play", "CÓMO JUGAR"},
            {"resume", "SEGUIR"},
            {"settings", "AJUSTES"},
            {"language", "IDIOMA"},
            {"language_system", "DEL SISTEMA"},
            {"back", "VOLVER"},
            {"text_size", "TAMAÑO DEL TEXTO"},
            {"text_normal", "NORMAL"},
            {"text_large", "GRANDE"},
            {"vibration", "VIBRACIÓN"},

            // What the player is told when progress or the board cannot be saved.
            {"notice.save_file_damaged", "Aquí no se puede guardar la partida: el archivo de guardado está dañado y no se puede reemplazar"},
            {"notice.farm_open_elsewhere", "Otra partida tiene esta granja abierta: el progreso no se guarda"},
            {"notice.data_folder_read_only", "Aquí no se puede guardar la partida: la carpeta de datos es de solo lectura"},
            {"notice.save_file_read_only", "Aquí no se puede guardar la partida: el archivo de guardado es de solo lectura"},
            {"notice.browser_keeps_no_data", "Aquí no se puede guardar la partida: este navegador no guarda datos de la página"},
            {"notice.board_read_only", "El tablero para combinar no se puede guardar aquí \xE2\x80\x94 queda como está hasta que el juego se reinicie"},

            {"page_herding_title", "PASTOREO"},
            {"page_herding_text", "Toca el suelo justo detrás de un animal: huirá de tu toque. Lleva a cada animal a casa, a su propio corral."},
            {"page_gates_title", "PUERTAS"},
            {"page_gates_text", "Cuando empieza el día, las puertas se abren y los animales salen corriendo. Un corral cierra su puerta cuando todos sus animales están en casa. ¡Ciérralos todos antes de que se acabe el tiempo!"},
            {"page_boosters_title", "POTENCIADORES"},
            {"page_boosters_text", "Arrastra un potenciador de pienso al campo y los animales de su tipo vendrán a comer. El reloj te da 30 segundos más."},
            {"page_merging_title", "COMBINAR"},
            {"page_merging_text", "Cada animal en casa al final del día da un producto. Ponlos en el tablero y arrastra dos iguales juntos para combinarlos en uno mejor."},
            {"page_selling_title", "VENDER"},
            {"page_selling_text", "Arrastra un producto a VENDER para convertirlo en oro. Gasta tu oro en corrales, animales y potenciadores."},
            // The motion switch of the settings.
            {"reduced_motion", "MENOS MOVIMIENTO"},
        },
    };
}

}  // namespace content
