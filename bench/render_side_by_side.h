// The render benchmark's side-by-side mode: another build's frames, this build's frames and the
// bare window's clear-and-swap frames, run in turn as separate programs, several rounds, so that
// both builds meet the same load on a shared machine. Each program prints lines of
// `frame VIEW QUALITY MS` (the render benchmark with --frame-times) or `bare frame MS`
// (bare_window --frames N), frames in processor time (the program's, its GL's threads included);
// the medians over the rounds are compared.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace side_by_side {

inline double median_of(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

/// Runs `command` and gathers its `frame VIEW QUALITY MS` and `bare frame MS` lines by case.
inline bool gather(const std::string& command, std::map<std::string, std::vector<double>>& out) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        char view[64] = {0};
        int quality = 0;
        double ms = 0.0;
        if (std::sscanf(line, "frame %63s %d %lf", view, &quality, &ms) == 3)
            out[std::string(view) + " " + std::to_string(quality)].push_back(ms);
        else if (std::sscanf(line, "bare frame %lf", &ms) == 1)
            out["bare"].push_back(ms);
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
    std::map<std::string, std::vector<double>> before, after, floor;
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
    const double bare_ms = median_of(floor["bare"]);
    std::printf("390x844, offscreen, %d rounds in turn; processor ms, medians of each round's median frame\n",
                rounds);
    std::printf("%-18s %10s %10s %9s %9s\n", "case", "before ms", "after ms", "after/bef", "after/bare");
    for (auto& [name, samples] : after) {
        char view[64] = {0};
        int q = 0;
        std::sscanf(name.c_str(), "%63s %d", view, &q);
        const double a = median_of(before[name]), b = median_of(samples);
        std::printf("%-10s %-7s %10.2f %10.2f %9.2f %9.2f\n", view, kQuality[std::clamp(q, 0, 2)], a, b,
                    a > 0.0 ? b / a : 0.0, bare_ms > 0.0 ? b / bare_ms : 0.0);
    }
    std::printf("bare window clear-and-swap frame: %.2f ms\n", bare_ms);
    *status = 0;
    return true;
}

}  // namespace side_by_side
