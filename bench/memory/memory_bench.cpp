// Memory, whole program against whole program: the bare SDL2 + OpenGL program (bare_window: open
// a window, clear once, show it, read it back) and the game with its farm drawn, run in turn
// several times in one run at each quality (Medium first; Low and High for reference).
//
// Two measures for each:
// - the offscreen picture: the game plays its opening flight and saves the farm's picture
//   (`--screenshot`), the bare program draws offscreen; their peak resident memory;
// - a real window (needs a display, e.g. under xvfb-run): the game plays in a window, and its
//   resident memory is read while the farm plays (a script marks the moment with a picture of its
//   own, and the reading is taken a moment later), with its peak at the end; the bare program's
//   one frame is all it ever holds, so its peak stands for both.
// Prints the medians, the game's ratios to the bare program, and the game's mappings at the
// reading in the window (the heap, other anonymous memory, files, the rest).
//
//   memory_bench [--runs N] [--size WxH] [--frames N] [--quality N] [--against GAME] [--no-window]
//
// --quality measures one level alone; --against runs another build's game in turn with this one's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../bench_figures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// Resident memory of a running process by kind of mapping, in MiB.
struct Mappings {
    double heap = 0.0, anonymous = 0.0, files = 0.0, other = 0.0;
    double total() const { return heap + anonymous + files + other; }
};

struct Run {
    double peak_mib = 0.0;       // the kernel's high-water mark of resident memory
    double resident_mib = 0.0;   // read while the farm plays (window runs of the game only)
    Mappings mappings;           // at that reading
    int status = -1;
};

/// The resident memory of process `pid` by kind of mapping, from its smaps.
Mappings read_mappings(pid_t pid) {
    Mappings m;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    double* bucket = &m.other;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            double kib = 0.0;
            fields >> kib;
            *bucket += kib / 1024.0;
            continue;
        }
        // A mapping's own line starts with its address range; the fields that follow end in ':'.
        if (first.back() == ':' || first.find('-') == std::string::npos) continue;
        std::string perms, offset, device, inode, path;
        fields >> perms >> offset >> device >> inode >> path;
        if (path == "[heap]")
            bucket = &m.heap;
        else if (path.empty())
            bucket = &m.anonymous;
        else if (path[0] == '/' && path.rfind("/SYSV", 0) != 0 && path.rfind("/dev/", 0) != 0 &&
                 path.rfind("/memfd:", 0) != 0)
            bucket = &m.files;
        else
            bucket = &m.other;
    }
    return m;
}

double status_mib(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
    return 0.0;
}

/// Runs a program to its end with its output in `log`. When `mark` is given, the program's
/// resident memory and mappings are read `settle` after that file appears, and the program is
/// then asked to stop.
Run run(const std::vector<std::string>& args, const fs::path& log, const fs::path& mark = {},
        std::chrono::milliseconds settle = std::chrono::milliseconds(300)) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Run r;
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) return r;
    int status = 0;
    rusage usage{};
    bool read = mark.empty();
    double high_water = 0.0;  // the kernel's own mark moves at unmaps, so it is read too
    while (wait4(pid, &status, read ? 0 : WNOHANG, &usage) == 0) {
        std::error_code ec;
        if (fs::exists(mark, ec)) {
            std::this_thread::sleep_for(settle);
            r.mappings = read_mappings(pid);
            r.resident_mib = status_mib(pid, "VmRSS:");
            high_water = status_mib(pid, "VmHWM:");
            read = r.resident_mib > 0.0;
            kill(pid, SIGTERM);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    r.peak_mib = std::max(high_water, double(usage.ru_maxrss) / 1024.0);
    const bool stopped = !mark.empty() && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : stopped ? 0 : 128 + WTERMSIG(status);
    if (!read) r.status = r.status ? r.status : 3;  // it ended before the farm was read
    return r;
}

using bench::median;
using bench::write_text;

const char* quality_name(int q) { return q == 0 ? "Low" : q == 1 ? "Medium" : "High"; }

struct Settings {
    int runs = 5, frames = 20;
    std::string size = "1280x720";
    bool window = true;
    std::vector<int> qualities{1, 0, 2};
    /// The games measured in turn with the bare program: this build's, and another to compare.
    std::vector<std::string> games{PASTURINE_GAME_BINARY};
    fs::path folder;
};

const std::string kBare = PASTURINE_BARE_BINARY;

/// One game's readings over the runs.
struct Samples {
    std::vector<double> peak, resident, heap, anonymous, files, other;
    void add(const Run& r) {
        peak.push_back(r.peak_mib);
        resident.push_back(r.resident_mib);
        heap.push_back(r.mappings.heap);
        anonymous.push_back(r.mappings.anonymous);
        files.push_back(r.mappings.files);
        other.push_back(r.mappings.other);
    }
};

/// The game's name in the printout: "game" for this build's, its path for another.
std::string label(const Settings& s, std::size_t g) { return g == 0 ? "game" : s.games[g]; }

/// The bare program and then each game, `runs` times in turn at quality `q`, offscreen or in a
/// window; false when a run failed.
bool measure(const Settings& s, int q, bool window, Samples& bare, std::vector<Samples>& games) {
    bool ok = true;
    games.assign(s.games.size(), {});
    for (int i = 0; i < s.runs; ++i) {
        fs::path f = s.folder / ((window ? "window-q" : "offscreen-q") + std::to_string(q) + "-" + std::to_string(i));
        fs::create_directories(f);
        const fs::path mark = f / "mark.png";
        // In a window the farm plays a while, marks the moment, and plays on until it is stopped.
        write_text(f / "farm.pst", "frames " + std::to_string(s.frames) + "\nscreenshot " + mark.string() +
                                       "\nframes 216000\n");
        std::vector<std::string> bare_args{kBare, "--size", s.size};
        if (window) bare_args.push_back("--window");
        Run b = run(bare_args, f / "bare.log");
        if (b.status != 0) {
            std::fprintf(stderr, "the bare program failed with %d (log in %s)\n", b.status, f.c_str());
            ok = false;
            continue;
        }
        bare.add(b);
        for (std::size_t g = 0; g < s.games.size(); ++g) {
            std::error_code ec;
            fs::remove(mark, ec);
            const std::string n = std::to_string(g);
            std::vector<std::string> args{s.games[g], "--seed", "7", "--data-dir", (f / ("data" + n)).string(),
                                          "--size", s.size, "--quality", std::to_string(q)};
            if (window) {
                args.insert(args.end(), {"--script", (f / "farm.pst").string()});
            } else {
                args.insert(args.end(), {"--screenshot", (f / ("farm" + n + ".png")).string()});
            }
            Run r = run(args, f / ("game" + n + ".log"), window ? mark : fs::path());
            if (r.status != 0) {
                std::fprintf(stderr, "%s failed with %d (log in %s)\n", label(s, g).c_str(), r.status, f.c_str());
                ok = false;
                continue;
            }
            games[g].add(r);
        }
    }
    return ok;
}

bool offscreen(const Settings& s, int q) {
    Samples bare;
    std::vector<Samples> games;
    bool ok = measure(s, q, false, bare, games);
    const double b = median(bare.peak) > 0 ? median(bare.peak) : 1.0;
    std::printf("  %-7s offscreen picture, peak: bare %7.1f MiB\n", quality_name(q), median(bare.peak));
    for (std::size_t g = 0; g < games.size(); ++g)
        std::printf("          %-40s %7.1f MiB, %5.2fx the bare\n", label(s, g).c_str(), median(games[g].peak),
                    median(games[g].peak) / b);
    return ok;
}

bool in_window(const Settings& s, int q) {
    Samples bare;
    std::vector<Samples> games;
    bool ok = measure(s, q, true, bare, games);
    const double b = median(bare.peak) > 0 ? median(bare.peak) : 1.0;
    std::printf("  %-7s real window: bare %7.1f MiB (its one frame: peak and resident)\n", quality_name(q),
                median(bare.peak));
    for (std::size_t g = 0; g < games.size(); ++g) {
        const Samples& m = games[g];
        std::printf("          %-40s resident %7.1f MiB (%5.2fx), peak %7.1f MiB (%5.2fx)\n", label(s, g).c_str(),
                    median(m.resident), median(m.resident) / b, median(m.peak), median(m.peak) / b);
        std::printf("            its mappings then: heap %.1f, other anonymous %.1f, files %.1f, the rest %.1f MiB\n",
                    median(m.heap), median(m.anonymous), median(m.files), median(m.other));
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            s.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--size" && i + 1 < argc)
            s.size = argv[++i];
        else if (a == "--frames" && i + 1 < argc)
            s.frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--no-window")
            s.window = false;
        else if (a == "--quality" && i + 1 < argc)
            s.qualities = {std::clamp(std::atoi(argv[++i]), 0, 2)};
        else if (a == "--against" && i + 1 < argc)
            s.games.push_back(argv[++i]);
        else {
            std::fprintf(stderr, "usage: memory_bench [--runs N] [--size WxH] [--frames N] [--quality N] [--against GAME] [--no-window]\n");
            return 2;
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (s.window && !(display && *display)) {
        std::fprintf(stderr, "memory_bench: no display for the window runs (run it under xvfb-run, or --no-window)\n");
        s.window = false;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pasturine-memory-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::perror("memory_bench: cannot make a temporary folder");
        return 1;
    }
    s.folder = name.data();

    std::printf("Memory of the game with its farm against the bare SDL2 + OpenGL program, %s, %d runs each in turn "
                "(medians)\n",
                s.size.c_str(), s.runs);
    bool ok = true;
    for (int q : s.qualities) {
        ok = offscreen(s, q) && ok;
        if (s.window) ok = in_window(s, q) && ok;
    }
    if (ok) fs::remove_all(s.folder);
    return ok ? 0 : 1;
}
