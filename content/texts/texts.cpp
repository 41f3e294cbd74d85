#include "content/texts.h"

#include "save/saved_keys.h"

namespace content {

namespace {

/// The accented look-alike of an ASCII letter, so the made-up language uses letters beyond
/// ASCII in every word; other characters stay.
std::string accented(char c) {
    switch (c) {
        case 'a': return "\xC3\xA5";  // å
        case 'e': return "\xC3\xA9";  // é
        case 'i': return "\xC3\xAE";  // î
        case 'o': return "\xC3\xB6";  // ö
        case 'u': return "\xC3\xBC";  // ü
        case 'n': return "\xC3\xB1";  // ñ
        case 'c': return "\xC3\xA7";  // ç
        case 'y': return "\xC3\xBD";  // ý
        case 'A': return "\xC3\x85";  // Å
        case 'E': return "\xC3\x89";  // É
        case 'I': return "\xC3\x8E";  // Î
        case 'O': return "\xC3\x96";  // Ö
        case 'U': return "\xC3\x9C";  // Ü
        case 'N': return "\xC3\x91";  // Ñ
        case 'C': return "\xC3\x87";  // Ç
        case 'Y': return "\xC3\x9D";  // Ý
        default: return std::string(1, c);
    }
}

/// An English text made 40 % longer (counted in characters) in accented letters; a place such as
/// "{n}" is kept whole. Symbols alone ("X", "<", "+{n}") are left as they are.
std::string stretched(const std::string& english) {
    std::string out;
    int letters = 0;
    int characters = 0;
    for (std::size_t i = 0; i < english.size(); ++i) {
        char c = english[i];
        if (c == '{') {
            std::size_t close = english.find('}', i);
            if (close != std::string::npos) {
                out.append(english, i, close - i + 1);
                characters += static_cast<int>(close - i + 1);
                i = close;
                continue;
            }
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ++letters;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        out += accented(c);
    }
    if (letters < 2) return english;
    // The extra 40 % as words of their own, no longer than a long real one, so it wraps as a
    // longer sentence would.
    int extra = (characters * 2 + 4) / 5;
    const bool upper = english.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
    for (int i = 0; i < extra; ++i) {
        if (i % 8 == 0) out += ' ';
        out += upper ? accented("AEIOU"[i % 5]) : accented("aeiou"[i % 5]);
    }
    return out;
}

}  // namespace

engine::Language pseudo_language() {
    engine::Language en = english();
    engine::Language pseudo{.code = kPseudoLanguage, .own_name = "Pseudo", .plural = en.plural, .numbers = en.numbers};
    for (const auto& [id, text] : en.texts) pseudo.texts[id] = stretched(text);
    return pseudo;
}

void install_texts() {
    engine::TextTable& table = engine::TextTable::instance();
    if (table.find("en")) return;
    table.add(english());  // first: the fallback of every other language
    table.add(russian());
    table.add(spanish());
    table.add(portuguese_brazil());
    table.add(german());
    table.add(pseudo_language());
}

std::string language_to_use(int stored_choice, const std::vector<std::string>& system) {
    if (stored_choice >= 1 && stored_choice <= kLanguageCount) return kLanguageCodes[stored_choice - 1];
    std::vector<std::string> have(std::begin(kLanguageCodes), std::end(kLanguageCodes));
    have.emplace_back(kPseudoLanguage);
    std::string best = engine::best_language(system, have);
    return best.empty() ? "en" : best;
}

namespace {
float text_scale_now = 1.f;
}  // namespace

float text_scale() { return text_scale_now; }

void apply_text_settings(engine::PreferenceStore& store) {
    choose_language(store);
    text_scale_now = farm::saved_keys::read(store, farm::saved_keys::TextSize, 0) == 1 ? kLargeText : 1.f;
}

void choose_language(engine::PreferenceStore& store) {
    install_texts();
    int stored = farm::saved_keys::read(store, farm::saved_keys::Language, 0);
    engine::TextTable::instance().use(language_to_use(stored, engine::system_languages()));
}

}  // namespace content
