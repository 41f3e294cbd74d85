// The table of texts: every language says everything English says, with the same places and the
// plural forms its rule asks for; each says the game's terms one way; plurals, numbers and the
// choice of language follow each language's and the system's rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/texts.h"
#include "platform/prefs.h"
#include "platform/text_table.h"
#include "save/saved_keys.h"

namespace {

using engine::Language;
using engine::PluralForm;

std::vector<Language> spoken() {
    // The stored choices tested below, 2 for Russian and 5 for German, match the places in this
    // list counted from 1.
    return {content::english(), content::russian(), content::spanish(), content::portuguese_brazil(),
            content::german()};
}

/// The id without its plural form ("seconds#few" -> "seconds").
std::string base_id(const std::string& id) { return id.substr(0, id.find('#')); }

/// The places a text holds ("{n}", "{grant}"), in order of first use.
std::set<std::string> places(const std::string& text) {
    // A set ignores order and repeats, so a translation may move a place within the sentence or
    // name it twice and still match the English.
    std::set<std::string> out;
    for (std::size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
        std::size_t close = text.find('}', i);
        // An opening brace that is never closed ends the search, and the places found so far are
        // kept.
        if (close == std::string::npos) break;
        out.insert(text.substr(i, close - i + 1));
    }
    return out;
}

/// The plural forms a rule gives over the counts a text may meet.
std::set<PluralForm> forms_of(const Language& l) {
    std::set<PluralForm> out;
    // Counts from 0 to 199 pass through every two-digit ending twice, so rules that look at the
    // last two digits, as the Russian one does for 11 to 14, show all their forms.
    for (long long n = 0; n <= 200; ++n) out.insert(l.plural(n));
    return out;
}

TEST(Texts, EveryLanguageSaysEveryTextWithTheSamePlacesAndItsPluralForms) {
    const Language en = content::english();
    // Counted texts are compared by base id, because languages need different forms: Russian asks
    // for a "#few" that English does not have.
    std::set<std::string> counted;  // the ids that come in plural forms
    for (const auto& [id, text] : en.texts)
        if (id.find('#') != std::string::npos) counted.insert(base_id(id));
    for (const Language& l : spoken()) {
        SCOPED_TRACE(l.code);
        // forms_of() below calls the rule, so a language without one stops the test here.
        ASSERT_TRUE(l.plural);
        for (const auto& [id, text] : en.texts) {
            if (counted.count(base_id(id))) continue;
            auto it = l.texts.find(id);
            // This must be an ASSERT, since the next lines read through the iterator and end()
            // cannot be read.
            ASSERT_NE(it, l.texts.end()) << id << " is missing";
            EXPECT_FALSE(it->second.empty()) << id;
            EXPECT_EQ(places(it->second), places(text)) << id << ": \"" << it->second << "\"";
        }
        for (const std::string& id : counted)
            for (PluralForm f : forms_of(l)) {
                std::string key = id + "#" + engine::plural_suffix(f);
                auto it = l.texts.find(key);
                ASSERT_NE(it, l.texts.end()) << key << " is missing";
                // Even the One form must show its number, because it does not always mean 1: in
                // Russian it also serves 21 and 101.
                EXPECT_TRUE(places(it->second).count("{n}")) << key << " does not say the count";
            }
        // The reverse check catches ids that only a translation has, such as a misspelt one that
        // no English text matches.
        for (const auto& [id, text] : l.texts)
            EXPECT_TRUE(en.texts.count(id) || counted.count(base_id(id))) << id << " is not an English id";
    }
}

TEST(Texts, ThePluralRulesGiveEachLanguagesForms) {
    struct Case {
        Language lang;
        std::vector<std::pair<long long, PluralForm>> counts;
    };
    const PluralForm one = PluralForm::One, few = PluralForm::Few, many = PluralForm::Many,
                     other = PluralForm::Other;
    // The counts sit where the rules turn. In Russian 1, 21 and 101 take One, yet 11 and 111 take
    // Many; 2, 22 and 122 take Few, yet 12 and 112 take Many. Brazilian Portuguese is the one here
    // that gives 0 the One form.
    const std::vector<Case> cases = {
        {content::english(), {{0, other}, {1, one}, {2, other}, {11, other}, {21, other}, {30, other}}},
        {content::russian(),
         {{0, many}, {1, one}, {2, few}, {4, few}, {5, many}, {11, many}, {12, many}, {14, many}, {21, one},
          {22, few}, {25, many}, {30, many}, {101, one}, {111, many}, {112, many}, {122, few}}},
        {content::spanish(), {{0, other}, {1, one}, {2, other}, {30, other}}},
        {content::portuguese_brazil(), {{0, one}, {1, one}, {2, other}, {30, other}}},
        {content::german(), {{0, other}, {1, one}, {2, other}, {30, other}}},
    };
    for (const Case& c : cases)
        for (auto [n, form] : c.counts)
            EXPECT_EQ(c.lang.plural(n), form) << c.lang.code << " " << n;
}

TEST(Texts, ACountedTextTakesTheFormItsCountAsksFor) {
    // The table is a shared instance, so the texts are installed before a language is picked from
    // it.
    content::install_texts();
    engine::TextTable& table = engine::TextTable::instance();
    ASSERT_TRUE(table.use("ru"));
    // The counts 1, 3 and 30 reach the One, Few and Many forms in turn.
    EXPECT_EQ(table.text_count("walk_press_clock", 1), "Нажми на часы: ещё 1 секунда!");
    EXPECT_EQ(table.text_count("walk_press_clock", 3), "Нажми на часы: ещё 3 секунды!");
    EXPECT_EQ(table.text_count("walk_press_clock", 30), "Нажми на часы: ещё 30 секунд!");
    ASSERT_TRUE(table.use("en"));
    EXPECT_EQ(table.text_count("walk_press_clock", 30), "Press the clock: 30 more seconds!");
    EXPECT_EQ(table.text("walk_free_gold", {{"grant", "+50"}}), "Press +50 for free gold.");
    EXPECT_EQ(table.text("no_such_text"), "no_such_text") << "a missing id shows as itself, not as nothing";
}

/// Lower case for the letters the five languages use (ASCII, Latin-1 and Cyrillic), so a term
/// matches a capitalised heading.
std::string folded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Plain char may be signed, and then a byte such as 0xC3 would be negative and never equal
        // the constants below.
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < s.size()) {  // U+00C0 ... U+00FF
            unsigned char d = static_cast<unsigned char>(s[++i]);
            out += static_cast<char>(c);
            // Capitals lie 0x20 below their small letters: Ç is C3 87 and becomes C3 A7. Byte 0x97
            // is the multiplication sign, which would turn into the division sign, and ß at 0x9F
            // is already small, so both stay as they are.
            out += static_cast<char>(d >= 0x80 && d <= 0x9E && d != 0x97 ? d + 0x20 : d);
        } else if ((c == 0xD0) && i + 1 < s.size()) {  // U+0400 ... U+043F
            unsigned char d = static_cast<unsigned char>(s[++i]);
            if (d >= 0x90 && d <= 0x9F) {
                // А to П keep their lead byte: Д, D0 94, becomes D0 B4.
                out += static_cast<char>(0xD0), out += static_cast<char>(d + 0x20);
            } else if (d >= 0xA0 && d <= 0xAF) {
                // The small forms of Р to Я lie in the next block, so the lead byte changes and
                // the second one goes down: Ч, D0 A7, becomes D1 87.
                out += static_cast<char>(0xD1), out += static_cast<char>(d - 0x20);
            } else if (d == 0x81) {  // Ё
                out += static_cast<char>(0xD1), out += static_cast<char>(0x91);
            } else {
                // Letters that are already small, such as D0 B0, are copied as a pair, because the
                // second byte has been taken from the input too.
                out += static_cast<char>(c), out += static_cast<char>(d);
            }
        } else {
            // Other bytes pass unchanged, among them the small letters led by D1 and a lead byte
            // left alone at the end of the string.
            out += static_cast<char>(c);
        }
    }
    return out;
}

/// One term of the glossary: the English words that name it, and the stems its translation
/// takes in each language (any one of them, in any case).
struct Term {
    const char* what;
    std::vector<std::string> english;
    // Pairs a language code with the stems accepted for it. The stems are written in lower case,
    // since they are sought in folded text.
    std::vector<std::pair<std::string, std::vector<std::string>>> says;
};

const std::vector<Term>& glossary() {
    // A stem stands for all its endings, so "загон" also matches "загона". Russian "day" needs
    // four entries because the vowel drops out between its forms, leaving no useful common stem.
    static const std::vector<Term> terms = {
        {"gold", {"gold"}, {{"ru", {"золот"}}, {"es", {"oro"}}, {"pt-BR", {"ouro"}}, {"de", {"gold"}}}},
        {"paddock", {"paddock"}, {{"ru", {"загон"}}, {"es", {"corral"}}, {"pt-BR", {"cercado"}}, {"de", {"gehege"}}}},
        {"merge", {"merge"}, {{"ru", {"соедин"}}, {"es", {"combin"}}, {"pt-BR", {"junt"}}, {"de", {"verein"}}}},
        {"booster", {"booster"}, {{"ru", {"бустер"}}, {"es", {"potenciador"}}, {"pt-BR", {"reforço"}}, {"de", {"booster"}}}},
        {"feed", {"feed"}, {{"ru", {"корм"}}, {"es", {"pienso"}}, {"pt-BR", {"ração"}}, {"de", {"futter"}}}},
        {"time booster", {"time booster", "clock"}, {{"ru", {"часы"}}, {"es", {"reloj"}}, {"pt-BR", {"relógio"}}, {"de", {"uhr"}}}},
        {"day", {"day"}, {{"ru", {"день", "дня", "дню", "днём"}}, {"es", {"día"}}, {"pt-BR", {"dia"}}, {"de", {"tag"}}}},
    };
    return terms;
}

TEST(Texts, EachLanguageSaysEveryTermOfItsGlossaryOneWay) {
    const Language en = content::english();
    for (const Language& l : spoken()) {
        // The glossary has no entry for English, so the check for stems below would fail on it.
        if (l.code == "en") continue;
        for (const Term& term : glossary()) {
            const std::vector<std::string>* stems = nullptr;
            for (const auto& [code, s] : term.says)
                if (code == l.code) stems = &s;
            ASSERT_TRUE(stems) << l.code << " has no word for " << term.what;
            for (const auto& [id, english] : en.texts) {
                bool named = false;
                // Words are matched anywhere in the text, so one text can be held to several
                // terms: "time booster" also contains "booster" and must satisfy both.
                for (const std::string& w : term.english) named = named || folded(english).find(w) != std::string::npos;
                if (!named) continue;
                // A counted text is held to the term in every one of its forms.
                for (const auto& [lid, text] : l.texts) {
                    // Base ids are compared because forms differ between languages: an English
                    // "#other" text also brings the Russian "#few" and "#many" under the check.
                    if (base_id(lid) != base_id(id)) continue;
                    bool says = false;
                    for (const std::string& stem : *stems) says = says || folded(text).find(stem) != std::string::npos;
                    EXPECT_TRUE(says) << l.code << " " << lid << " names the " << term.what << " otherwise: \"" << text
                                      << "\"";
                }
            }
        }
    }
}

TEST(Texts, NumbersAreWrittenAsEachLanguageWritesThem) {
    struct Case {
        Language lang;
        long long n;
        const char* written;
    };
    // Four-digit numbers stay whole in Russian, Spanish and German but are split in Portuguese,
    // where 1234 becomes 1.234. The Russian separator is a no-break space, C2 A0 in UTF-8. Its
    // literal is cut in two because a hex escape takes every hex digit after it and would swallow
    // the 500.
    const std::vector<Case> cases = {
        {content::english(), 1234567, "1234567"},  // the farm's plain decimal
        {content::russian(), 1234, "1234"},
        {content::russian(), 12500, "12\xC2\xA0" "500"},
        {content::spanish(), 1234, "1234"},
        {content::spanish(), 1234567, "1.234.567"},
        {content::portuguese_brazil(), 1234, "1.234"},
        {content::german(), 9999, "9999"},
        {content::german(), -12500, "-12.500"},
        {content::portuguese_brazil(), 0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::format_number(c.n, c.lang.numbers), c.written) << c.lang.code;
}

TEST(Texts, TheSystemsLanguagesPickTheBestSpokenOneElseEnglish) {
    struct Case {
        std::vector<std::string> system;
        const char* chosen;
    };
    const std::vector<Case> cases = {
        {{"ru_RU.UTF-8"}, "ru"},
        {{"pt_BR.UTF-8"}, "pt-BR"},
        {{"pt-PT"}, "pt-BR"},  // the nearest Portuguese there is
        {{"de-AT", "en-US"}, "de"},
        {{"fr-FR", "es-MX", "en"}, "es"},  // the first the game speaks
        {{"ja-JP"}, "en"},
        {{"C.UTF-8"}, "en"},
        {{}, "en"},
        {{"en-XA"}, content::kPseudoLanguage},
    };
    // A stored 0 means that no choice was made, so the system's list decides, read in order of
    // preference.
    for (const Case& c : cases) EXPECT_EQ(content::language_to_use(0, c.system), c.chosen) << c.system.size();
    EXPECT_EQ(content::language_to_use(5, {"ru_RU"}), "de") << "a choice in the settings beats the system";
    // Numbers outside the list, such as 9 or -1, count as no choice.
    EXPECT_EQ(content::language_to_use(9, {"ru_RU"}), "ru") << "an unknown stored choice follows the system";
    EXPECT_EQ(content::language_to_use(-1, {}), "en");
}

/// Sets the locale variables for one test and puts them back after.
class Locale {
  public:
    Locale(std::initializer_list<std::pair<const char*, const char*>> values) {
        // All four variables are cleared first, so the settings of the machine running the tests
        // cannot leak into the result.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            // The value is copied before unsetenv(), which may invalidate the pointer from
            // getenv(). The optional keeps an unset variable apart from one set to an empty
            // string.
            kept_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(name);
        }
        for (auto [name, v] : values) setenv(name, v, 1);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~Locale() {
        for (const auto& [name, v] : kept_)
            if (v)
                setenv(name.c_str(), v->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST(Texts, TheDesktopsLocaleVariablesAreReadAsTheCLibraryReadsThem) {
    {
        Locale l({{"LANG", "de_DE.UTF-8"}});
        EXPECT_EQ(engine::system_languages(), std::vector<std::string>({"de_DE.UTF-8"}));
    }
    {
        Locale l({{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LANGUAGE", "ru:pt_BR"}});
        // LANGUAGE is split at its colons and comes first, then the locale itself. LC_MESSAGES
        // outranks LANG, so German does not appear.
        EXPECT_EQ(engine::system_languages(), std::vector<std::string>({"ru", "pt_BR", "es_ES.UTF-8"}));
    }
    {
        // LC_ALL outranks LANG, and once it names the C locale the LANGUAGE list is ignored as
        // well.
        Locale l({{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ru"}});
        EXPECT_TRUE(engine::system_languages().empty()) << "the C locale speaks no language";
    }
}

TEST(Texts, TheStoredChoiceOrTheSystemChoosesTheLanguageInUse) {
    engine::MemoryPreferenceStore store;
    Locale l({{"LANG", "pt_BR.UTF-8"}});
    // Nothing is stored yet, so the system's Portuguese is chosen.
    content::choose_language(store);
    EXPECT_EQ(engine::TextTable::instance().current()->code, "pt-BR");
    farm::saved_keys::write(store, farm::saved_keys::Language, 2);
    content::choose_language(store);
    EXPECT_EQ(engine::TextTable::instance().current()->code, "ru");
    // The unknown 77 replaces the stored 2, and the choice falls back to the system's language
    // instead of staying Russian.
    store.set_int("Language", 77);
    content::choose_language(store);
    EXPECT_EQ(engine::TextTable::instance().current()->code, "pt-BR");
    // The table outlives this test, so English is put back for those that run after it.
    engine::TextTable::instance().use("en");
}

/// The characters of a UTF-8 text (its bytes that start one).
int characters(const std::string& s) {
    int n = 0;
    // Continuation bytes have the form 10xxxxxx, and each byte of another form starts a character:
    // "ração" has 7 bytes but counts as 5.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(Texts, ThePseudoLanguageIsLongerAndAccentedAndKeepsItsPlaces) {
    const Language en = content::english();
    const Language pseudo = content::pseudo_language();
    for (const auto& [id, text] : en.texts) {
        // at() throws when an id is missing, which fails the test.
        const std::string& p = pseudo.texts.at(id);
        EXPECT_EQ(places(p), places(text)) << id;
        int letters = 0;
        for (char c : text) letters += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Texts with fewer than two letters, such as a bare "{n}", have too little to lengthen or
        // accent. Letters inside a place's name count too.
        if (letters < 2) continue;
        // At least 1.4 times the English length, in whole numbers to avoid rounding: a text of 20
        // characters needs 28.
        EXPECT_GE(10 * characters(p), 14 * characters(text)) << id << ": \"" << p << "\"";
        bool accented = false;
        for (char c : p) accented = accented || static_cast<unsigned char>(c) >= 0x80;
        EXPECT_TRUE(accented) << id;
    }
}

}  // namespace
