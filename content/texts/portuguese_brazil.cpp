// The game's texts in Brazilian Portuguese. Terms: gold — ouro, paddock — cercado, merge — juntar,
// booster — reforço, feed — ração, time booster — relógio, day — dia. Thousands are grouped with a
// point from four digits on.
#include "content/texts.h"

namespace content {

namespace {

// Brazilian Portuguese says 0 and 1 alike ("0 segundo" is not said: both take the singular).
engine::PluralForm portuguese_plural(long long n) {
    // The test for 0 is the one difference from the English and German rules, where 0 falls to
    // Other; copying either of them here would change the wording picked for 0. The whole number
    // is compared, so 21 and 101 are Other, as are 2 and the negative numbers. For n = 1
    // second_day_text#one reads "O relógio dá 1 segundo a mais"; for n = 30 second_day_text#other
    // reads "O relógio dá 30 segundos a mais". The same choice serves walk_buy_clock and
    // walk_press_clock, whose halves differ only in segundo and segundos.
    return n == 0 || n == 1 ? engine::PluralForm::One : engine::PluralForm::Other;
}

}  // namespace

// Builds the Brazilian table on each call and returns it by value. Its code has to stay spelled as
// in kLanguageCodes, "pt-BR" with the region, because a language is chosen by its code. With
// `.group_from = 4` the point appears as soon as there is a thousand: 999 is unchanged, 1234
// becomes 1.234 and 12345 becomes 12.345. A reward of 1234 therefore reads "+1.234 DE OURO", where
// the German table leaves the four digits whole. An id missing here shows its English text, so a
// gap appears as a stray English line and not as an empty one.
engine::Language portuguese_brazil() {
    // Places may move with the word order but must keep their names: "Day {n} Results" becomes
    // "Resultados do dia {n}". Texts that quote a button follow its label, so COMEÇAR DIA, LOJA
    // and VENDER have to change together with walk_ready, walk_open_shop and merge_walk_sell.
    // "continue" and "resume" share the word CONTINUAR yet remain two ids, since English tells
    // them apart. Accented letters stand as themselves beside a dash given in UTF-8 bytes, so the
    // file must be compiled as UTF-8. In notice.board_read_only the space after the dash keeps the
    // e of "ele" out of the hex escape.
    return {
        .code = "pt-BR",
        .own_name = "Português (Brasil)",
        .plural = portuguese_plural,
        .numbers = {.group = ".", .group_from = 4},
        .texts = {
            {"language_name", "Português (Brasil)"},
            {"game_title", "PASTURINE"},
            {"loading", "A fazenda está acordando..."},
            {"close_mark", "X"},
            {"page_back", "<"},
            {"page_next", ">"},
            {"ok", "OK"},
            {"continue", "CONTINUAR"},
            {"well_done", "MUITO BEM!"},
            {"plus_gold", "+{n}"},

            {"start_day", "COMEÇAR DIA"},
            {"shop", "LOJA"},
            {"merge", "JUNTAR"},
            {"boosters", "REFORÇOS"},
            {"buy", "COMPRAR"},
            {"reward_gold", "+{n} DE OURO"},
            {"not_enough_gold", "Ouro insuficiente"},
            {"max", "MÁX."},
            {"share", "ENVIAR"},
            {"share_copied", "COPIADO!"},
            {"share_not_copied", "FALHOU"},
            {"save_failed", "Não foi possível salvar o jogo \xE2\x80\x94 libere espaço"},

            {"kind.Goose", "Ganso"},
            {"kind.Goat", "Cabra"},
            {"kind.Ostrich", "Avestruz"},
            {"kind.Pig", "Porco"},
            {"kind.Cow", "Vaca"},
            {"kind.Horse", "Cavalo"},
            {"kind.Sheep", "Ovelha"},
            {"kind.Chicken", "Galinha"},

            {"drag_to_field", "arraste ao campo"},
            {"herd_them_home", "TODOS PARA CASA!"},
            {"all_home", "TODOS EM CASA!"},
            {"some_lost", "ALGUNS SE PERDERAM..."},
            {"day_label", "DIA"},
            {"day_results", "Resultados do dia {n}"},

            {"merge_and_sell", "JUNTAR E VENDER"},
            {"sell", "VENDER"},
            {"merge_walk_tap_egg", "Toque duas vezes no botão do ovo para pôr os dois ovos no tabuleiro."},
            {"merge_walk_drag", "Arraste um ovo sobre o outro para juntá-los."},
            {"merge_walk_sell", "Agora arraste o par de ovos até VENDER para virar ouro."},
            {"merge_walk_done", "Os produtos de cada dia podem ser juntados e vendidos assim."},

            {"welcome_title", "BEM-VINDO À SUA FAZENDA!"},
            {"welcome_text", "Toque na placa do cercado das galinhas para comprá-lo e depois compre duas galinhas."},
            {"herding", "PASTOREIO"},
            {"first_day_page0", "Toque no chão atrás de um animal: ele foge do seu toque."},
            {"first_day_page1", "Leve cada animal pela porteira aberta do seu cercado."},
            {"first_day_page2", "Um cercado se fecha quando todos os seus animais estão em casa. Leve-os antes que o tempo acabe!"},
            {"first_day_end_text", "Seu primeiro dia acabou. Cada animal em casa dá um produto para juntar e vender."},
            {"merge_intro_title", "JUNTE!"},
            {"merge_intro_text", "Junte dois produtos iguais para fazer um melhor e depois venda-o por ouro."},
            {"second_day_text#one", "A ração atrai os animais do seu tipo. O relógio dá {n} segundo a mais."},
            {"second_day_text#other", "A ração atrai os animais do seu tipo. O relógio dá {n} segundos a mais."},
            {"second_day_follow", "Arraste a ração para o campo, perto dos seus animais."},

            {"walk_free_gold", "Toque em {grant} para ganhar ouro grátis."},
            {"walk_once_more", "Toque em {grant} mais uma vez."},
            {"walk_open_shop", "Agora abra a LOJA."},
            {"walk_buy_feed", "Compre RAÇÃO: um saco atrai os animais do seu tipo para comer, e eles ficam parados."},
            {"walk_buy_clock#one", "Compre um RELÓGIO: ele dá {n} segundo a mais ao dia."},
            {"walk_buy_clock#other", "Compre um RELÓGIO: ele dá {n} segundos a mais ao dia."},
            {"walk_close_shop", "Feche a loja."},
            {"walk_ready", "Pronto! Toque em COMEÇAR DIA."},
            {"walk_open_boosters", "Abra seus reforços."},
            {"walk_press_clock#one", "Toque no relógio: mais {n} segundo!"},
            {"walk_press_clock#other", "Toque no relógio: mais {n} segundos!"},
            {"walk_drag_feed", "Arraste um saco de ração para o campo, perto dos seus animais."},

            {"paused", "PAUSA"},
            {"sound", "SOM"},
            {"music", "MÚSICA"},
            {"on", "LIG."},
            {"off", "DESL."},
            {"graphics", "GRÁFICOS"},
            {"low", "BAIXO"},
            {"medium", "MÉDIO"},
            {"high", "ALTO"},
            {"how_to_play", "COMO JOGAR"},
            {"resume", "CONTINUAR"},
            {"settings", "AJUSTES"},
            {"language", "IDIOMA"},
            {"language_system", "O DO APARELHO"},
            {"back", "VOLTAR"},
            {"text_size", "TAMANHO DO TEXTO"},
            {"text_normal", "NORMAL"},
            {"text_large", "GRANDE"},
            {"vibration", "VIBRAÇÃO"},

            // What the player is told when progress or the board cannot be saved.
            {"notice.save_file_damaged", "Não dá para salvar o jogo aqui: o arquivo de salvamento está danificado e não pode ser substituído"},
            {"notice.farm_open_elsewhere", "Outro jogo está com esta fazenda aberta: o progresso não é salvo"},
            {"notice.data_folder_read_only", "Não dá para salvar o jogo aqui: a pasta de dados é somente leitura"},
            {"notice.save_file_read_only", "Não dá para salvar o jogo aqui: o arquivo de salvamento é somente leitura"},
            {"notice.browser_keeps_no_data", "Não dá para salvar o jogo aqui: este navegador não guarda dados da página"},
            {"notice.board_read_only", "O tabuleiro de juntar não pode ser salvo aqui \xE2\x80\x94 ele fica como está até o jogo reiniciar"},

            {"page_herding_title", "PASTOREIO"},
            {"page_herding_text", "Toque no chão logo atrás de um animal: ele foge do seu toque. Leve cada animal para casa, para o seu próprio cercado."},
            {"page_gates_title", "PORTEIRAS"},
            {"page_gates_text", "Quando o dia começa, as porteiras se abrem e os animais saem correndo. Um cercado fecha a porteira quando todos os seus animais estão em casa. Feche todos antes que o tempo acabe!"},
            {"page_boosters_title", "REFORÇOS"},
            {"page_boosters_text", "Arraste um reforço de ração para o campo e os animais do seu tipo vêm comer. O relógio dá 30 segundos a mais."},
            {"page_merging_title", "JUNTAR"},
            {"page_merging_text", "Cada animal em casa no fim do dia dá um produto. Coloque-os no tabuleiro e arraste dois iguais um sobre o outro para juntar e fazer um melhor."},
            {"page_selling_title", "VENDER"},
            {"page_selling_text", "Arraste um produto até VENDER para virar ouro. Gaste seu ouro em cercados, animais e reforços."},
            // The motion switch of the settings.
            {"reduced_motion", "MENOS MOVIMENTO"},
        },
    };
}

}  // namespace content
