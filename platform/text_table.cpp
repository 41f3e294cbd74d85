/*
 * Keeps the player's texts by language and turns an id into the string to draw. A lookup tries the
 * language in use, then the first one added, and the callers fall back to the id itself; places
 * are filled afterwards and the result is remembered in `given_`. That memory is written even by
 * const calls, so threads sharing a table need their own lock. Apart from the table, the system's
 * language preferences are gathered and matched against the available codes, giving a code that
 * `use` accepts.
 */
#include "platform/text_table.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

const char* plural_suffix(PluralForm form) {
    switch (form) {
        case PluralForm::One: return "one";
        case PluralForm::Few: return "few";
        case PluralForm::Many: return "many";
        case PluralForm::Other: return "other";
    }
    return "other";
}

TextTable& TextTable::instance() {
    // Built on the first call, so code running during static initialisation can already reach it.
    static TextTable table;
    return table;
}

void TextTable::add(Language language) {
    for (Language& l : languages_)
        if (l.code == language.code) {
            // Replacing in place keeps the language's index, so `current_` and the fallback
            // position stay right.
            l = std::move(language);
            return;
        }
    // Growth may move the languages, so pointers from `find` or `current` must not be kept across
    // an `add`.
    languages_.push_back(std::move(language));
}

const Language* TextTable::find(std::string_view code) const {
    for (const Language& l : languages_)
        if (l.code == code) return &l;
    return nullptr;
}

bool TextTable::use(std::string_view code) {
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].code == code) {
            current_ = i;
            return true;
        }
    return false;
}

const Language* TextTable::current() const {
    // `current_` starts at 0, so the first language added is in use before any call to `use`; the
    // bound check covers the empty table.
    return current_ < languages_.size() ? &languages_[current_] : nullptr;
}

const std::string* TextTable::lookup(std::string_view id) const {
    if (const Language* l = current()) {
        auto it = l->texts.find(id);
        if (it != l->texts.end()) return &it->second;
    }
    if (!languages_.empty()) {
        auto it = languages_.front().texts.find(id);
        if (it != languages_.front().texts.end()) return &it->second;
    }
    return nullptr;
}

std::string TextTable::text(std::string_view id, std::initializer_list<TextArg> args) const {
    const std::string* found = lookup(id);
    std::string out = found ? fill_places(*found, args) : std::string(id);
    given_.insert(out);
    return out;
}

std::string TextTable::text_in(std::string_view code, std::string_view id) const {
    if (const Language* l = find(code)) {
        auto it = l->texts.find(id);
        if (it != l->texts.end()) {
            // The text goes out as stored: places in it stay unfilled on this path.
            given_.insert(it->second);
            return it->second;
        }
    }
    return text(id);
}

std::string TextTable::text_count(std::string_view id, long long n, std::initializer_list<TextArg> args) const {
    const Language* l = current();
    PluralForm form = l && l->plural ? l->plural(n) : (n == 1 ? PluralForm::One : PluralForm::Other);
    // With no plural rule, "seconds" and 30 give the key "seconds#other", and 1 gives
    // "seconds#one".
    std::string key = std::string(id) + "#" + plural_suffix(form);
    // A language may say two forms alike and give only "other".
    if (!lookup(key)) key = std::string(id) + "#other";
    std::vector<TextArg> all{{"n", number(n)}};
    all.insert(all.end(), args.begin(), args.end());
    const std::string* found = lookup(key);
    std::string out = std::string(id);
    if (found) {
        out = *found;
        // An initializer_list cannot be built from a vector, so the places are filled one argument
        // at a time. "{n}" goes first, so a caller's own "n" finds no place left.
        for (const TextArg& a : all) out = fill_places(out, {a});
    }
    given_.insert(out);
    return out;
}

std::string TextTable::number(long long n) const {
    const Language* l = current();
    return format_number(n, l ? l->numbers : NumberFormat{});
}

// For "Day {n} Results" with n = "3", `open` is 4 and `close` is 6: "Day " is copied, "3" replaces
// the place, and the scan goes on at 7. Filled-in text is not scanned again within the call.
std::string fill_places(std::string_view pattern, std::initializer_list<TextArg> args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        std::size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) break;
        std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(pattern, i, open - i);
        std::string_view name = pattern.substr(open + 1, close - open - 1);
        const TextArg* arg = nullptr;
        // The loop runs to the end, so the last of several arguments with one name wins.
        for (const TextArg& a : args)
            if (a.first == name) arg = &a;
        if (arg)
            out += arg->second;
        else
            out.append(pattern, open, close - open + 1);
        i = close + 1;
    }
    // Copies the tail, including a "{" that is never closed.
    out.append(pattern, i);
    return out;
}

std::string format_number(long long n, const NumberFormat& format) {
    // The magnitude as unsigned, so the least number has one too.
    unsigned long long magnitude = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(magnitude);
    std::string out;
    const bool grouped = format.group_from > 0 && static_cast<int>(digits.size()) >= format.group_from;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A mark goes in wherever a multiple of three digits remains. With `group_from` 5, 12500
        // gets one at i = 2, while 1250 has only four digits and stays whole.
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) out += format.group;
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

namespace {

/// "pt_BR.UTF-8@euro" -> {"pt", "BR"}; lower-case language, upper-case region.
std::pair<std::string, std::string> split_tag(std::string_view tag) {
    // The encoding must go before the split: the hyphen in "en.UTF-8" would otherwise be taken for
    // the start of a region.
    std::size_t end = tag.find_first_of(".@");
    if (end != std::string_view::npos) tag = tag.substr(0, end);
    std::size_t cut = tag.find_first_of("_-");
    std::string lang(tag.substr(0, cut));
    std::string region = cut == std::string_view::npos ? "" : std::string(tag.substr(cut + 1));
    // Only the first part after the language is kept: "zh_Hant_TW" gives the region "HANT".
    if (std::size_t more = region.find_first_of("_-"); more != std::string::npos) region.resize(more);
    for (char& c : lang) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (char& c : region) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return {lang, region};
}

}  // namespace

// The order of `wanted` outweighs an exact region: for "pt-PT" then "en", with "en" and "pt-BR"
// available, the answer is "pt-BR". The code is returned as `have` spells it, since `use` compares
// codes exactly.
std::string best_language(const std::vector<std::string>& wanted, const std::vector<std::string>& have) {
    for (const std::string& w : wanted) {
        auto [lang, region] = split_tag(w);
        if (lang.empty() || lang == "c" || lang == "posix") continue;
        std::string alone;
        for (const std::string& h : have) {
            auto [hl, hr] = split_tag(h);
            if (hl != lang) continue;
            if (hr == region) return h;
            // A language with a region serves the language asked for alone, or with another region.
            if (alone.empty()) alone = h;
        }
        if (!alone.empty()) return alone;
    }
    return "";
}

#ifdef __EMSCRIPTEN__
// Joins the list with colons so that the same splitter serves both platforms. The buffer comes
// from `_malloc` and the caller must free it.
EM_JS(char*, js_browser_languages, (), {
    var list = (typeof navigator !== "undefined" && (navigator.languages || [navigator.language])) || [];
    var joined = list.filter(function(l) { return !!l; }).join(":");
    var size = lengthBytesUTF8(joined) + 1;
    var out = _malloc(size);
    stringToUTF8(joined, out, size);
    return out;
});
#endif

std::vector<std::string> system_languages() {
    std::vector<std::string> out;
    auto add_list = [&out](std::string_view list) {
        while (!list.empty()) {
            std::size_t cut = list.find(':');
            // Empty entries are skipped, so "de::en" gives two languages.
            if (list.substr(0, cut).size() > 0) out.emplace_back(list.substr(0, cut));
            if (cut == std::string_view::npos) break;
            list.remove_prefix(cut + 1);
        }
    };
#ifdef __EMSCRIPTEN__
    char* joined = js_browser_languages();
    if (joined) {
        add_list(joined);
        std::free(joined);
    }
#else
    // As the C library reads them: the locale is the first of these that is set, and its language
    // list is read only when the locale is a real one ("C" and "POSIX" speak no language).
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            locale = v;
            break;
        }
    if (locale.empty() || locale == "POSIX" || locale == "C" || locale.substr(0, 2) == "C.") return out;
    if (const char* list = std::getenv("LANGUAGE")) add_list(list);
    out.emplace_back(locale);
#endif
    return out;
}

}  // namespace engine
