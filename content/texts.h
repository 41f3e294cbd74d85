// The game's texts in the languages it speaks, and the choice of which one it speaks.
//
// What it holds: the table of every text the player reads, one `engine::Language` per language
// (English first: every other language falls back to it), keyed by stable ids; the pseudo-language
// the fit checks draw with; and the rule that picks the language at start.
// Who owns it: the process's `engine::TextTable`; `install_texts` fills it once, `choose_language`
// picks the language in use before a scene is built. Screens then ask `engine::text(id)`.
// How to use it: a new text gets an id here in every language's file (content/texts/) and is drawn
// with `engine::text("its_id")`; the texts test holds every language to the English ids, places and
// glossary. The names the board file stores, the saved keys and the scene's control names never
// come from here: only what is drawn does.
#pragma once

#include <string>
#include <vector>

#include "platform/prefs.h"
#include "platform/text_table.h"

namespace content {

/// The languages the player can choose, in the order the settings offer them; their codes.
inline constexpr const char* kLanguageCodes[] = {"en", "ru", "es", "pt-BR", "de"};
inline constexpr int kLanguageCount = 5;
/// The made-up language of the fit checks: every English text 40 % longer, in accented letters.
inline constexpr const char* kPseudoLanguage = "en-XA";

engine::Language english();
engine::Language russian();
engine::Language spanish();
engine::Language portuguese_brazil();
engine::Language german();
/// English made 40 % longer with accented letters, its places ("{n}") kept.
engine::Language pseudo_language();

/// Fills the process's table with every language (once; later calls do nothing).
void install_texts();

/// The language the game speaks: the stored choice (1 ... kLanguageCount, the settings' order) if
/// there is one, else the best of the system's languages, else English. Returns its code.
std::string language_to_use(int stored_choice, const std::vector<std::string>& system);

/// Installs the texts and uses the language the store and the system ask for.
void choose_language(engine::PreferenceStore& store);

/// How much larger than authored the interface's texts are drawn: 1, or about 1.25 with the
/// large text of the settings.
inline constexpr float kLargeText = 1.25f;
float text_scale();
/// The player's text settings from the store: the language and the text size. Called before a
/// scene is built, since its texts are made as it is built.
void apply_text_settings(engine::PreferenceStore& store);

}  // namespace content
