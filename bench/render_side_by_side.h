// The render benchmark's side-by-side mode: another build's frames, this build's frames and the
// bare window's clear-and-swap frames, run in turn as separate programs, several rounds, so that
// both builds meet the same load on a shared machine. Each program prints lines of
// `frame VIEW QUALITY CPU_MS WALL_MS` (the render benchmark with --frame-times) or
// `bare frame CPU_MS WALL_MS` (bare_window --frames N): processor time (the program's, its GL's
// threads included) and wall time. The medians over the rounds are compared.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_figures.h"

namespace side_by_side {

using bench::median;

/// A case's frames over the rounds.
struct Samples {
    std::vector<double> cpu, wall;
};

/// Runs `command` and gathers its `frame ...` and `bare frame ...` lines by case.
inline bool gather(const std::string& command, std::map<std::string, Samples>& out) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        char view[64] = {0};
        int quality = 0;
        double cpu = 0.0, wall = 0.0;
        std::string name;
        if (std::sscanf(line, "frame %63s %d %lf %lf", view, &quality, &cpu, &wall) == 4)
            name = std::string(view) + " " + std::to_string(quality);
        else if (std::sscanf(line, "bare frame %lf %lf", &cpu, &wall) == 2)
            name = "bare";
        else
            continue;
        out[name].cpu.push_back(cpu);
        out[name].wall.push_back(wall);
    }
    return pclose(p) == 0;
}

inline std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string self_path() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

/// With `--against OTHER [--rounds N]` among the arguments: runs the comparison, prints it, sets
/// `status` and returns true. Otherwise returns false.
inline bool run_if_asked(int argc, char** argv, int* status) {
    std::string other;
    int rounds = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--against")) other = argv[i + 1];
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (other.empty()) return false;
    const std::string self = self_path();
    const std::string bare = std::string(shell_quoted(PASTURINE_BARE_BINARY)) + " --size 390x844 --frames 60";
    std::map<std::string, Samples> before, after, floor;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r) {
        ok = gather(shell_quoted(other) + " --frame-times", before) && gather(shell_quoted(self) + " --frame-times", after) &&
             gather(bare, floor);
        std::fprintf(stderr, "round %d of %d%s\n", r + 1, rounds, ok ? "" : ": a program failed");
    }
    if (!ok) {
        *status = 1;
        return true;
    }
    static const char* kQuality[] = {"Low", "Medium", "High"};
    const double bare_cpu = median(floor["bare"].cpu), bare_wall = median(floor["bare"].wall);
    std::printf("390x844, offscreen, %d rounds in turn; medians of each round's median frame (ms)\n", rounds);
    std::printf("%-17s %9s %9s %7s %7s | %9s %9s %7s %7s\n", "case", "cpu bef", "cpu aft", "aft/bef", "aft/bare",
                "wall bef", "wall aft", "aft/bef", "aft/bare");
    auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
    for (auto& [name, got] : after) {
        char view[64] = {0};
        int q = 0;
        std::sscanf(name.c_str(), "%63s %d", view, &q);
        const double cb = median(before[name].cpu), ca = median(got.cpu);
        const double wb = median(before[name].wall), wa = median(got.wall);
        std::printf("%-9s %-7s %9.2f %9.2f %7.2f %7.2f | %9.2f %9.2f %7.2f %7.2f\n", view, kQuality[std::clamp(q, 0, 2)],
                    cb, ca, ratio(ca, cb), ratio(ca, bare_cpu), wb, wa, ratio(wa, wb), ratio(wa, bare_wall));
    }
    std::printf("bare window clear-and-swap frame: %.2f ms processor, %.2f ms wall\n", bare_cpu, bare_wall);
    *status = 0;
    return true;
}

}  // namespace side_by_side
