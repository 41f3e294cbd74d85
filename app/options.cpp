/*
 * Turns the command line into an Options value, or into one line of text saying what is wrong with
 * it. A single pass over the arguments fills the fields, and an option that takes a value consumes
 * the argument after it too. Combinations of options are checked once the pass is over, so they
 * may come in any order on the command line. Nothing is opened or printed here: the caller shows
 * the error and the usage text.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>

namespace app {

namespace {

/// The whole text as a number of type T (decimal digits, a minus sign only for signed types).
template <typename T>
bool to_int(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    // from_chars stops at the first character it cannot use and still reports success: "12x" gives
    // 12 with the pointer at the x, and only the comparison with the end refuses it. Empty text
    // and a value outside T's range come back as an error code.
    return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

// The sizes in this text are typed by hand, so a change to kSmallestScreenSide or to the defaults
// in Options has to be repeated here.
const char* usage() {
    return "usage: pasturine [options]\n"
           "  --headless            run without a window or sound, at a fixed frame step\n"
           "  --script FILE         play a scenario script, then exit with its status\n"
           "  --screenshot FILE     render one frame offscreen and save it as a PNG\n"
           "  --seed N              seed the random generator (default: from the clock)\n"
           "  --data-dir DIR        keep saved progress in DIR (default ~/.local/share/pasturine)\n"
           "  --fresh-data          start from an empty DIR given by --data-dir\n"
           "  --pref KEY=VALUE      store an integer setting before the game starts (repeatable)\n"
           "  --size WxH            window or screen size in pixels (default 1280x720, at least 360x360)\n"
           "  --touch               handle input as touches instead of a mouse\n"
           "  --from-loading        start the script or the picture on the loading screen\n"
           "  --quality N           graphics quality: 0 low, 1 medium, 2 high\n"
           "  --record-sound FILE   with --headless or --screenshot: write what was heard as a WAV file\n"
           "  --record FILE         write the session as a script that replays it (and FILE.json at its end)\n"
           "  --path-test           open the navigation test scene instead of the game\n"
           "  --autoplay DAYS       let the game's own player play DAYS days, one CSV line a night\n"
           "  --kill-seed N         with --autoplay: kill the game at a moment of a night drawn from N\n"
           "  --journal FILE        with --autoplay: record each night's states and check them after a kill\n"
           "  --help                show this text\n";
}

// `error` must be empty on entry: the `error.empty()` tests below rely on it to tell a missing
// value, which `value` has already reported, from a malformed one. An option given twice keeps its
// last value, except --pref, whose values add up.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` on to the value, so the loop does not read it again as an option. It takes the
        // next argument whatever it looks like, even one that begins with dashes.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--path-test") {
            o.path_test = true;
        } else if (a == "--fresh-data") {
            o.fresh_data = true;
        } else if (a == "--from-loading") {
            o.from_loading = true;
        } else if (a == "--help" || a == "-h") {
            // The remaining arguments are still checked: `--help --size 1x1` reports the size and
            // the program ends with status 2.
            o.help = true;
        } else if (a == "--seed") {
            auto v = value("a number");
            std::uint64_t n = 0;
            if (!v || !to_int(*v, n)) {
                if (error.empty()) error = "--seed needs a whole number from 0 to 18446744073709551615";
                return std::nullopt;
            }
            o.seed = n;
            // Tells `--seed 0` from no seed at all, since the field's default is 0 as well.
            o.seed_given = true;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            // An empty name, as an unset shell variable leaves behind, would still count as a
            // given folder in the --fresh-data check below.
            if (v->empty()) {
                error = "--data-dir needs a folder; the name given is empty";
                return std::nullopt;
            }
            o.data_dir = *v;
        } else if (a == "--script") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--screenshot") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--pref") {
            auto v = value("KEY=VALUE");
            if (!v) return std::nullopt;
            auto eq = v->find('=');
            long long n = 0;
            // The search must be known to have succeeded before `eq + 1` is used. The key ends at
            // the first '=', so "a=b=3" is refused because "b=3" is no number. Reading into a
            // wider type lets a value beyond 32 bits be refused before the cast to int.
            if (eq == std::string::npos || eq == 0 || !to_int(v->substr(eq + 1), n) || n < INT32_MIN ||
                n > INT32_MAX) {
                error = "--pref needs KEY=VALUE with a whole number, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.prefs.emplace_back(v->substr(0, eq), static_cast<int>(n));
        } else if (a == "--size") {
            auto v = value("WxH");
            if (!v) return std::nullopt;
            auto x = v->find('x');
            long long w = 0, h = 0;
            // "1280x720" splits at index 4 into 1280 and 720; "1280x" fails on its empty height.
            if (x == std::string::npos || !to_int(v->substr(0, x), w) || !to_int(v->substr(x + 1), h) || w < 1 ||
                h < 1 || w > 16384 || h > 16384) {
                error = "--size needs WxH in pixels, for example 1280x720";
                return std::nullopt;
            }
            // Kept apart from the check above so that a well-formed but small size, such as
            // 320x480, is told the minimum instead of the notation.
            if (w < kSmallestScreenSide || h < kSmallestScreenSide) {
                error = "--size " + *v + " is smaller than the game supports: at least " +
                        std::to_string(kSmallestScreenSide) + "x" + std::to_string(kSmallestScreenSide);
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--record") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.record = *v;
        } else if (a == "--record-sound") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.record_sound = *v;
        } else if (a == "--autoplay" || a == "--kill-seed") {
            auto v = value("a whole number");
            std::uint64_t n = 0;
            // The limit holds for --autoplay alone and makes its cast to int fit; a kill seed may
            // use all 64 bits.
            if (!v || !to_int(*v, n) || (a == "--autoplay" && n > 100000)) {
                if (error.empty()) error = a + " needs a whole number" + (a == "--autoplay" ? " of days, 0 to 100000" : "");
                return std::nullopt;
            }
            if (a == "--autoplay")
                o.autoplay = static_cast<int>(n);
            else
                o.kill_seed = n;
        } else if (a == "--journal") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.journal = *v;
        } else if (a == "--quality") {
            auto v = value("0, 1 or 2");
            long long n = 0;
            // Options uses -1 for the saved setting, so a negative level is refused rather than
            // passed on with that meaning.
            if (!v || !to_int(*v, n) || n < 0 || n > 2) {
                if (error.empty()) error = "--quality needs 0, 1 or 2";
                return std::nullopt;
            }
            o.quality = static_cast<int>(n);
        } else {
            error = "unknown option " + a + " (see --help)";
            return std::nullopt;
        }
    }
    if (o.headless && o.screenshot) {
        error = "--screenshot draws the game offscreen and cannot be combined with --headless, which draws nothing";
        return std::nullopt;
    }
    if (o.record_sound && !o.headless && !o.screenshot) {
        error = "--record-sound records a run without a sound device: use it with --headless or --screenshot";
        return std::nullopt;
    }
    // This tests whether the option was given, not its number: `--autoplay 0` conflicts with a
    // script just the same.
    if (o.autoplay && (o.script || o.screenshot || o.path_test)) {
        error = "--autoplay plays the game itself: it cannot be combined with --script, --screenshot or --path-test";
        return std::nullopt;
    }
    if ((o.kill_seed || o.journal) && !o.autoplay) {
        error = "--kill-seed and --journal belong to --autoplay";
        return std::nullopt;
    }
    // A replay sets both fields itself in run_program, after this check, so it needs neither
    // option.
    if (o.fresh_data && !o.data_dir) {
        error = "--fresh-data needs --data-dir, so it never empties your own saved game";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
