// Start-up, whole program against whole program: the bare SDL2 + OpenGL program (bare_window:
// open a window, clear once, show it, read it back) and the game started to its first frame (the
// loading screen's, offscreen, one frame played, saved as the screenshot), run in turn several
// times in one run; prints the medians of wall time and peak memory and the game's ratio to the
// bare program. Then the game is run on to the farm and the work of the game scene's load (its
// steps and its taking over, from the developer log) is summed per run.
//
//   startup_bench [--runs N] [--load-runs N] [--size WxH] [--quality N]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../bench_figures.h"

// Measures programs from the outside: `run` spawns each one as a child, waits for it to end and
// returns a `Run` with its wall time, peak memory and status. `main` keeps the figures of
// successful runs only and prints their medians. For the load figures, `load_work` afterwards
// reads the log that `run` directed the game's output into, so it depends on the child having
// ended. Scripts, logs and game data share one temporary folder, which outlives the program only
// when a run failed.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    double seconds = 0.0;
    double peak_mib = 0.0;
    // -1 until the program has been started and waited for, so a failed spawn never looks like
    // success; then the exit code, or 128 plus the signal's number.
    int status = -1;
};

/// Runs a program to its end with its output in `log` (inside the run's own folder).
Run run(const std::vector<std::string>& args, const fs::path& log, const std::vector<std::string>& extra_env = {}) {
    std::vector<char*> argv;
    // These pointers borrow the strings of `args`, which must stay alive and unchanged until the
    // spawn. The cast only satisfies the `char* const[]` signature.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
    for (const std::string& e : extra_env) env_strings.push_back(e);
    std::vector<char*> envp;
    // Taken only once `env_strings` is complete: a later push_back could reallocate it and leave
    // the pointers dangling.
    for (std::string& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added, so stdout is already the log when stderr is
    // duplicated from it. Both then share one file offset and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Run r;
    // The clock starts before the spawn and stops after the wait, so process creation, loading and
    // exit all count.
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // `argv[0]` is used as a path, with no search of PATH.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return r;
    }
    int status = 0;
    rusage usage{};
    // `wait4` rather than `waitpid`, because it also hands back this one child's resource usage.
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Linux gives `ru_maxrss` in KiB: 204800 becomes 200.0 MiB.
    r.peak_mib = double(usage.ru_maxrss) / 1024.0;
    // A program killed by SIGSEGV (11) gives 139, as a shell would report it.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

using bench::median;
using bench::write_text;

/// The sum of the "loading game: ... in X ms" lines of a developer log, in seconds, and each step's time.
double load_work(const fs::path& log, std::map<std::string, std::vector<double>>& steps) {
    std::ifstream in(log);
    std::string line;
    double total = 0.0;
    const std::string prefix = "loading game: ";
    while (std::getline(in, line)) {
        std::size_t at = line.find(prefix);
        // Searched from the right, so a step whose own name contains " in " keeps its whole name.
        std::size_t in_at = line.rfind(" in ");
        if (at == std::string::npos || in_at == std::string::npos || in_at < at) continue;
        // For "loading game: meshes in 12.5 ms", `at` is 0 and `in_at` is 20: the number is read
        // from 24, where atof stops at the space before "ms", and the name is the 6 characters
        // from 14, "meshes".
        double ms = std::atof(line.c_str() + in_at + 4);
        total += ms;
        // Appends to what earlier logs left, so over several calls each step gathers samples from
        // all the runs.
        steps[line.substr(at + prefix.size(), in_at - at - prefix.size())].push_back(ms);
    }
    return total / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7, load_runs = 3, quality = 1;
    std::string size = "1280x720";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value fails this test and ends up at the usage message.
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--load-runs" && i + 1 < argc)
            load_runs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--size" && i + 1 < argc)
            size = argv[++i];
        else if (a == "--quality" && i + 1 < argc)
            quality = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: startup_bench [--runs N] [--load-runs N] [--size WxH] [--quality N]\n");
            return 2;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pasturine-startup-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated buffer.
    std::vector<char> folder_name(pattern.begin(), pattern.end());
    folder_name.push_back('\0');
    if (!mkdtemp(folder_name.data())) {
        std::perror("startup_bench: cannot make a temporary folder");
        return 1;
    }
    const fs::path folder = folder_name.data();
    write_text(folder / "first_frame.pst", "# one frame of the loading screen, then its picture\nframes 1\n");
    write_text(folder / "to_the_farm.pst", "# the loading screen until the farm takes over\nwait-scene game\nframes 1\n");

    const std::string game = PASTURINE_GAME_BINARY, bare = PASTURINE_BARE_BINARY;
    const std::string q = std::to_string(quality);
    std::vector<double> bare_s, bare_m, game_s, game_m;
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        fs::path run_folder = folder / ("run" + std::to_string(i));
        fs::create_directories(run_folder);
        // Bare and game alternate within a round, so a slow spell of the machine tends to touch
        // both. Each round has its own data folder, so no game starts with data an earlier round
        // put there.
        Run b = run({bare, "--size", size}, run_folder / "bare.log");
        Run g = run({game, "--data-dir", (run_folder / "data").string(), "--from-loading", "--script",
                     (folder / "first_frame.pst").string(), "--screenshot", (run_folder / "first.png").string(),
                     "--size", size, "--quality", q},
                    run_folder / "game.log");
        // One failure drops the whole pair, which keeps the four lists equally long and the ratio
        // drawn from the same rounds.
        if (b.status != 0 || g.status != 0) {
            std::fprintf(stderr, "run %d failed: bare %d, game %d (logs in %s)\n", i, b.status, g.status,
                         run_folder.c_str());
            ++failures;
            continue;
        }
        bare_s.push_back(b.seconds);
        bare_m.push_back(b.peak_mib);
        game_s.push_back(g.seconds);
        game_m.push_back(g.peak_mib);
    }
    std::printf("Start-up to the first frame, %s, quality %d, %zu runs each in turn (medians)\n", size.c_str(), quality,
                game_s.size());
    std::printf("  %-34s %8.3f s %9.1f MiB\n", "bare SDL2 + OpenGL program", median(bare_s), median(bare_m));
    std::printf("  %-34s %8.3f s %9.1f MiB\n", "game, loading screen's first frame", median(game_s), median(game_m));
    // With no successful pair there is no bare figure to divide by.
    if (!bare_s.empty())
        std::printf("  %-34s %8.2fx   %8.2fx\n", "game / bare", median(game_s) / median(bare_s),
                    median(game_m) / median(bare_m));

    if (load_runs > 0) {
        std::vector<double> work, peak;
        std::map<std::string, std::vector<double>> steps;
        for (int i = 0; i < load_runs; ++i) {
            fs::path run_folder = folder / ("load" + std::to_string(i));
            fs::create_directories(run_folder);
            // Only these runs add the log variable; the first-frame runs above get the inherited
            // environment as it is.
            Run g = run({game, "--data-dir", (run_folder / "data").string(), "--from-loading", "--script",
                         (folder / "to_the_farm.pst").string(), "--screenshot", (run_folder / "farm.png").string(),
                         "--size", size, "--quality", q},
                        run_folder / "game.log", {"PASTURINE_LOG=1"});
            if (g.status != 0) {
                std::fprintf(stderr, "load run %d failed with %d (log in %s)\n", i, g.status, run_folder.c_str());
                ++failures;
                continue;
            }
            work.push_back(load_work(run_folder / "game.log", steps));
            peak.push_back(g.peak_mib);
        }
        std::printf("The game scene's load work (its steps and its taking over), %zu runs (medians)\n", work.size());
        std::printf("  %-34s %8.3f s\n", "all of it", median(work));
        std::vector<std::pair<double, std::string>> by_cost;
        for (const auto& [what, ms] : steps) by_cost.push_back({median(ms), what});
        // Sorting through reverse iterators puts the largest median first: 5, 40, 12 becomes 40,
        // 12, 5. Equal medians fall back to the name.
        std::sort(by_cost.rbegin(), by_cost.rend());
        for (std::size_t i = 0; i < by_cost.size() && i < 6; ++i)
            std::printf("  %-34s %8.1f ms\n", by_cost[i].second.c_str(), by_cost[i].first);
        std::printf("  %-34s %8.1f MiB\n", "peak memory with the farm drawn", median(peak));
    }
    // Kept after a failure, since the messages above point to logs inside it.
    if (!failures) fs::remove_all(folder);
    return failures ? 1 : 0;
}
