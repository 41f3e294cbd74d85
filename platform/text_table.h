// The texts the player reads, in every language the game speaks.
//
// What it holds: one `Language` per language — its code ("en", "pt-BR"), its own name, its plural
// rule, how it writes numbers, and its texts keyed by stable ids ("start_day") — and which of them
// is in use. A text may hold named places ("Day {n} Results") that the caller fills; a text that
// depends on a count has one id per plural form ("seconds#one", "seconds#few", ...).
// Who owns it: the process holds one table (`TextTable::instance()`); the game fills it once at start
// and chooses the language, and everything that draws a text asks it. The engine knows no text of
// its own: a table with no languages answers every id with the id itself.
// How to use it: `engine::text("ok")`, `engine::text("day_results", {{"n", "3"}})`,
// `engine::text_count("seconds", 30)`. A language missing an id falls back to the first language
// added (the game adds English first).
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The plural forms a language may tell apart; English has One and Other, Russian One, Few, Many.
enum class PluralForm { One, Few, Many, Other };
using PluralRule = PluralForm (*)(long long n);
const char* plural_suffix(PluralForm form);  ///< "one", "few", "many", "other"

/// How a language writes a whole number: the group mark between thousands, used from
/// `group_from` digits on (0: never grouped).
struct NumberFormat {
    std::string group;
    int group_from = 0;
};

struct Language {
    std::string code;      ///< a language tag: "en", "ru", "es", "pt-BR", "de"
    std::string own_name;  ///< as its speakers write it ("Deutsch"), for the language choice
    PluralRule plural = nullptr;
    NumberFormat numbers;
    std::map<std::string, std::string, std::less<>> texts;
};

/// A named place in a text and what fills it.
using TextArg = std::pair<std::string_view, std::string>;

class TextTable {
public:
    static TextTable& instance();

    /// Adds a language, or replaces the one with the same code. The first added is the fallback.
    void add(Language language);
    const std::vector<Language>& languages() const { return languages_; }
    const Language* find(std::string_view code) const;

    /// Uses the language with this code; false (and nothing changed) when there is none.
    bool use(std::string_view code);
    /// The language in use; null while the table is empty.
    const Language* current() const;

    /// The text of `id` in the language in use with its places filled; the fallback language's
    /// where the one in use lacks it; the id itself where no language has it.
    std::string text(std::string_view id, std::initializer_list<TextArg> args = {}) const;
    /// The text of `id` in the language with `code` (the language choice names each language in
    /// its own words); as `text` where that language lacks it.
    std::string text_in(std::string_view code, std::string_view id) const;
    /// The plural form of `id` for `n` ("{n}" filled with `n` as the language writes it).
    std::string text_count(std::string_view id, long long n, std::initializer_list<TextArg> args = {}) const;
    /// A whole number as the language in use writes it.
    std::string number(long long n) const;

    /// Whether `drawn` is a text this table handed out since the last `forget_given` (how a check
    /// tells a text from the table from one written into the code).
    bool gave(std::string_view drawn) const { return given_.count(drawn) > 0; }
    void forget_given() { given_.clear(); }

private:
    const std::string* lookup(std::string_view id) const;

    std::vector<Language> languages_;
    std::size_t current_ = 0;
    mutable std::set<std::string, std::less<>> given_;
};

/// Fills the places of `pattern`: "{name}" becomes the argument of that name; an unknown place
/// stays as it is written.
std::string fill_places(std::string_view pattern, std::initializer_list<TextArg> args);

/// `n` written with `format`'s group mark ("12 500"); a minus sign stays in front.
std::string format_number(long long n, const NumberFormat& format);

/// The best of `have` (language codes) for `wanted` (the system's preferences, best first, in
/// any of the forms "pt_BR.UTF-8", "pt-BR", "pt"): an exact match of language and region, else
/// the language alone; "C" and "POSIX" match nothing. Empty when nothing matches.
std::string best_language(const std::vector<std::string>& wanted, const std::vector<std::string>& have);

/// The languages the system asks for, best first: the browser's list in a browser; on the desktop
/// the entries of LANGUAGE (a colon list), then the locale: the first of LC_ALL, LC_MESSAGES and
/// LANG that is set. A "C" or "POSIX" locale, or none, asks for no language at all.
std::vector<std::string> system_languages();

/// Shorthands for the process's table.
inline std::string text(std::string_view id, std::initializer_list<TextArg> args = {}) {
    return TextTable::instance().text(id, args);
}
inline std::string text_count(std::string_view id, long long n, std::initializer_list<TextArg> args = {}) {
    return TextTable::instance().text_count(id, n, args);
}

}  // namespace engine
