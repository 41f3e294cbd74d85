// A picture of the economy: the game's own player (pasturine --autoplay) plays a new farm for a
// month on several seeds, and the nights' lines become one CSV and one PNG of small charts, a
// line per seed in each: gold at the night's start, animals, the day's length against the seconds
// the herding used, animals lost, and the animals of each kind.
//
//   balance_report GAME OUT_DIR [--days N] [--seeds A,B,...]
//
// GAME is the program; OUT_DIR receives balance.csv, balance.png and each seed's own CSV and
// messages (a farm's data folder is made there for its run and removed after). Two runs play at
// a time. The exit status is 1 when a run stopped short of its days.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/image.h"

// Runs the game once per seed as a child process, reads back the CSV text each child left in the
// output folder, and turns the collected nights into a merged table and a chart sheet. The files
// are the link between the two halves: start points a child's output at them, and read_run opens
// them after play has seen that child exit. The resulting list of SeedRun is then shared,
// read-only, by write_csv, draw and the final check in main. The output folder has to exist before
// play, because the children's redirections open files in it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::Bitmap;
using engine::Vec4;

struct Options {
    std::string game;
    fs::path out;
    int days = 30;
    std::vector<long> seeds{1, 2, 3, 4, 5};
};

/// One seed's nights: the CSV's columns by name, one value a night.
struct SeedRun {
    long seed = 0;
    // The child's exit code, or -1 when it did not exit normally, for instance when a signal ended
    // it.
    int status = -1;
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
    // Looks the column up by name on every call, so callers don't depend on the column order. An
    // unknown name gives 0.0 instead of an error. The index into the row is in range because
    // read_run keeps only rows as long as the header.
    double value(std::size_t row, const std::string& column) const {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == column) return rows[row][i];
        return 0.0;
    }
};

// Splits on plain commas, with no quoting. An empty field between commas is kept, so "a,,b" gives
// three fields; an empty line gives none.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    return out;
}

// Starts one game without waiting for it and returns its process id, or -1 when it could not be
// started. The caller has to reap it.
pid_t start(const Options& o, long seed) {
    const std::string s = std::to_string(seed);
    std::vector<std::string> args{o.game, "--headless", "--seed", s, "--data-dir", (o.out / ("data-" + s)).string(),
                                  "--fresh-data", "--autoplay", std::to_string(o.days)};
    // These pointers lead into the strings of args, so args must stay alive and unchanged until
    // posix_spawn returns. The list ends with a null pointer, as the call requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string csv = (o.out / ("seed-" + s + ".csv")).string(), err = (o.out / ("seed-" + s + ".err")).string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Opened in the child as its standard output and standard error. O_TRUNC empties what an
    // earlier run left, so old nights can't mix with new ones.
    posix_spawn_file_actions_addopen(&files, 1, csv.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn takes a path and does not search PATH. After a failure the id's content is
    // unspecified, hence the reset to -1.
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// A missing or empty file gives a run with no header and no rows, which main then sees as zero
// nights played.
SeedRun read_run(const Options& o, long seed, int status) {
    SeedRun run;
    run.seed = seed;
    run.status = status;
    std::ifstream in(o.out / ("seed-" + std::to_string(seed) + ".csv"));
    std::string line;
    if (!std::getline(in, line)) return run;
    run.header = split(line);
    while (std::getline(in, line)) {
        std::vector<double> row;
        // An empty field counts as 0. Other fields must begin with a number, since std::stod
        // throws on anything else.
        for (const std::string& f : split(line)) row.push_back(f.empty() ? 0.0 : std::stod(f));
        // A line whose field count differs from the header's, such as one cut off when the game
        // died, is dropped and so doesn't count as a played night.
        if (row.size() == run.header.size()) run.rows.push_back(row);
    }
    return run;
}

/// Plays every seed, two at a time.
std::vector<SeedRun> play(const Options& o) {
    std::map<pid_t, long> running;
    std::vector<SeedRun> runs;
    std::size_t next = 0;
    while (next < o.seeds.size() || !running.empty()) {
        // Tops up to two children. With five seeds, the first two start together, and each exit
        // seen below makes room for the next.
        while (running.size() < 2 && next < o.seeds.size()) {
            const long seed = o.seeds[next++];
            if (pid_t pid = start(o, seed); pid > 0) running[pid] = seed;
            else std::fprintf(stderr, "balance_report: cannot start %s\n", o.game.c_str());
        }
        // Nothing running at this point means the seeds are used up and the last ones failed to
        // start, so there is no child to wait for.
        if (running.empty()) break;
        int status = 0;
        const pid_t pid = wait(&status);
        auto it = running.find(pid);
        if (it == running.end()) continue;
        const long seed = it->second;
        running.erase(it);
        std::error_code ec;
        // Done after the exit, when the game no longer uses the folder. The error code overload
        // keeps a failed removal from throwing and ending the remaining runs.
        fs::remove_all(o.out / ("data-" + std::to_string(seed)), ec);
        runs.push_back(read_run(o, seed, WIFEXITED(status) ? WEXITSTATUS(status) : -1));
        std::fprintf(stderr, "balance_report: seed %ld played %zu nights (status %d)\n", seed,
                     runs.back().rows.size(), runs.back().status);
    }
    // Children finish in varying order. Sorting by seed keeps the CSV's order and the chart
    // colours the same from one run of the tool to the next.
    std::sort(runs.begin(), runs.end(), [](const SeedRun& a, const SeedRun& b) { return a.seed < b.seed; });
    return runs;
}

// ---- drawing

class Canvas {
  public:
    // Starts from a white image. The font is borrowed and must outlive the canvas; null is allowed
    // and makes text draw nothing.
    Canvas(int w, int h, const engine::Font* font) : image(w, h, Vec4(1.f)), font_(font) {}
    Bitmap image;

    // Points outside the image are dropped, so lines and text may run over the edge.
    void dot(int x, int y, Vec4 c) {
        if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.set(x, y, c);
    }
    void line(double x0, double y0, double x1, double y1, Vec4 c, int thick = 2) {
        // One step more than the longer side keeps samples under a pixel apart, leaving no gaps:
        // from (0,0) to (10,4) there are 11 steps of about 0.91 in x. It also keeps the divisor
        // above zero when both ends coincide.
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            for (int dy = 0; dy < thick; ++dy)
                for (int dx = 0; dx < thick; ++dx) dot(x + dx, y + dy, c);
        }
    }
    /// Text with its baseline's left end at (x, y), y from the top.
    void text(const std::string& s, double x, double y, float size, Vec4 c) {
        if (!font_) return;
        std::vector<engine::GlyphQuad> quads;
        font_->layout_line(s, size, quads);
        const Bitmap& atlas = font_->atlas();
        for (const engine::GlyphQuad& q : quads) {
            // Glyph boxes are measured upwards from the baseline while image rows count downwards,
            // so hi.y gives the top row. Rounding outwards includes pixels the box covers only in
            // part.
            const int left = static_cast<int>(std::floor(x + q.lo.x)), right = static_cast<int>(std::ceil(x + q.hi.x));
            const int top = static_cast<int>(std::floor(y - q.hi.y)), bottom = static_cast<int>(std::ceil(y - q.lo.y));
            for (int py = top; py < bottom; ++py)
                for (int px = left; px < right; ++px) {
                    // Maps the pixel's centre back into the glyph's atlas rectangle. With x = 100,
                    // lo.x = 1 and hi.x = 9, pixel 101 lies (101.5 - 101) / 8 = 0.0625 of the way
                    // from uv0.x to uv1.x.
                    const double u = q.uv0.x + (px + 0.5 - (x + q.lo.x)) / (q.hi.x - q.lo.x) * (q.uv1.x - q.uv0.x);
                    const double v = q.uv0.y + (py + 0.5 - (y - q.hi.y)) / (q.hi.y - q.lo.y) * (q.uv1.y - q.uv0.y);
                    const int ax = std::clamp(static_cast<int>(u * atlas.width), 0, atlas.width - 1);
                    const int ay = std::clamp(static_cast<int>(v * atlas.height), 0, atlas.height - 1);
                    // Pixels are either set or left alone, without blending, so letters have hard
                    // edges.
                    if (atlas.at(ax, ay).w >= 0.4f) dot(px, py, c);
                }
        }
    }

  private:
    const engine::Font* font_;
};

const Vec4 kInk{0.15f, 0.15f, 0.15f, 1.f};
const Vec4 kGrid{0.85f, 0.85f, 0.85f, 1.f};
const Vec4 kSeedColours[] = {{0.85f, 0.2f, 0.15f, 1.f}, {0.15f, 0.45f, 0.8f, 1.f}, {0.2f, 0.65f, 0.25f, 1.f},
                             {0.6f, 0.3f, 0.7f, 1.f},   {0.95f, 0.6f, 0.1f, 1.f}, {0.3f, 0.3f, 0.3f, 1.f}};

/// One chart: what each seed's line shows per night (and, thin, a second line beside it).
struct Chart {
    std::string title;
    std::string column;
    std::string thin;  ///< a second column drawn thin (the day's length beside the seconds used)
    bool log = false;    ///< gold spans a thousandfold: drawn on a log scale
};

constexpr int kChartW = 420, kChartH = 240, kMargin = 46;

void draw_chart(Canvas& c, int ox, int oy, const Chart& chart, const std::vector<SeedRun>& runs, int days) {
    // Starting at 1 keeps ymax above zero even when all values are 0, because py divides by it.
    // The maximum covers all seeds and the thin column, so the lines share one scale.
    double top = 1.0;
    for (const SeedRun& r : runs)
        for (std::size_t i = 0; i < r.rows.size(); ++i)
            top = std::max({top, r.value(i, chart.column), chart.thin.empty() ? 0.0 : r.value(i, chart.thin)});
    // Adding 1 lets zero be drawn on the log scale: 0 maps to 0, 9 to 1 and 999 to 3.
    auto scale = [&](double v) { return chart.log ? std::log10(1.0 + std::max(0.0, v)) : v; };
    const double ymax = scale(top);
    const int x0 = ox + kMargin, x1 = ox + kChartW - 12, y0 = oy + kChartH - 30, y1 = oy + 30;
    // Day 1 falls on the left axis and the last day on the right end. For 30 days in the leftmost
    // chart, day 10 is at 46 + 362 * 9 / 29, about 158. The max avoids dividing by zero for a
    // one-day run.
    auto px = [&](double day) { return x0 + (x1 - x0) * (day - 1) / std::max(1, days - 1); };
    auto py = [&](double v) { return y0 - (y0 - y1) * scale(v) / ymax; };
    c.text(chart.title, ox + kMargin, oy + 20, 15.f, kInk);
    for (int d : {1, 10, 20, 30})
        if (d <= days) {
            c.line(px(d), y0, px(d), y1, kGrid, 1);
            c.text(std::to_string(d), px(d) - 6, y0 + 16, 12.f, kInk);
        }
    c.line(x0, y0, x1, y0, kInk, 1);
    c.line(x0, y0, x0, y1, kInk, 1);
    char label[32];
    // Prints the unscaled maximum, so a log chart is still labelled in real amounts.
    std::snprintf(label, sizeof label, "%.0f", top);
    c.text(label, ox + 2, y1 + 4, 12.f, kInk);
    c.text("0", ox + 30, y0 + 4, 12.f, kInk);
    for (std::size_t s = 0; s < runs.size(); ++s) {
        const Vec4 colour = kSeedColours[s % std::size(kSeedColours)];
        const SeedRun& r = runs[s];
        // Each segment joins a night to the one before it, so a run with fewer than two nights
        // leaves no line.
        for (std::size_t i = 1; i < r.rows.size(); ++i) {
            const double da = r.value(i - 1, "day"), db = r.value(i, "day");
            c.line(px(da), py(r.value(i - 1, chart.column)), px(db), py(r.value(i, chart.column)), colour);
            if (!chart.thin.empty())
                c.line(px(da), py(r.value(i - 1, chart.thin)), px(db), py(r.value(i, chart.thin)), colour, 1);
        }
    }
}

void draw(const Options& o, const std::vector<SeedRun>& runs) {
    std::vector<Chart> charts = {{"gold at the night's start (log scale)", "gold_start", "", true},
                                 {"animals", "animals", "", false},
                                 {"seconds used (thick) of the day's length (thin)", "seconds_used", "day_length", false},
                                 {"animals lost in the day", "lost", "", false}};
    // Columns from index 13 up to the one before the last each get a chart, so 20 columns add six.
    // This depends on the game's column order, and the names come from the lowest seed's header.
    // Writing i + 1 on the left avoids wrapping below zero when the header is empty.
    if (!runs.empty())
        for (std::size_t i = 13; i + 1 < runs.front().header.size(); ++i)
            charts.push_back({runs.front().header[i] + ": animals", runs.front().header[i], "", false});
    // Rounds up so a part-filled row has space: ten charts need four rows of three.
    const int columns = 3, rows = static_cast<int>((charts.size() + columns - 1) / columns);
    std::string why;
    auto font = engine::Font::load(std::string(PASTURINE_FONT_DIR) + "/DejaVuSans.ttf", 32.f, &why);
    if (!font) std::fprintf(stderr, "balance_report: the charts go without words: %s\n", why.c_str());
    Canvas c(columns * kChartW, rows * kChartH + 40, font.get());
    for (std::size_t i = 0; i < charts.size(); ++i)
        draw_chart(c, static_cast<int>(i % columns) * kChartW, static_cast<int>(i / columns) * kChartH, charts[i], runs,
                   o.days);
    // The key: a seed per colour, along the bottom.
    for (std::size_t s = 0; s < runs.size(); ++s) {
        const int x = 20 + static_cast<int>(s) * 140, y = rows * kChartH + 24;
        // Uses the same index and wrap-around as draw_chart; the two must stay alike or the key
        // names the wrong lines.
        const Vec4 colour = kSeedColours[s % std::size(kSeedColours)];
        c.line(x, y - 5, x + 30, y - 5, colour, 3);
        c.text("seed " + std::to_string(runs[s].seed), x + 38, y, 14.f, kInk);
    }
    if (!engine::write_png(c.image, (o.out / "balance.png").string(), &why))
        std::fprintf(stderr, "balance_report: %s\n", why.c_str());
}

void write_csv(const Options& o, const std::vector<SeedRun>& runs) {
    std::ofstream out(o.out / "balance.csv");
    // The header is written once, from the first run that has one. Rows of later runs go beneath
    // it unchecked, so the runs must share the same columns in the same order.
    bool header = false;
    for (const SeedRun& r : runs) {
        if (!header && !r.header.empty()) {
            out << "seed";
            for (const std::string& h : r.header) out << ',' << h;
            out << '\n';
            header = true;
        }
        for (const std::vector<double>& row : r.rows) {
            out << r.seed;
            for (double v : row) out << ',' << v;
            out << '\n';
        }
    }
}

bool parse(int argc, char** argv, Options& o) {
    if (argc < 3) return false;
    o.game = argv[1];
    o.out = argv[2];
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--days") {
            o.days = std::atoi(argv[i + 1]);
        } else if (a == "--seeds") {
            // A given list replaces the default seeds instead of adding to them.
            o.seeds.clear();
            std::istringstream in(argv[i + 1]);
            for (std::string s; std::getline(in, s, ',');) o.seeds.push_back(std::atol(s.c_str()));
        } else {
            return false;
        }
    }
    // std::atoi gives 0 for text that isn't a number, so such a day count is refused here too.
    return o.days > 0 && !o.seeds.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: balance_report GAME OUT_DIR [--days N] [--seeds A,B,...]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    const std::vector<SeedRun> runs = play(o);
    // Both outputs are made before the runs are judged, so a run that stopped early still shows
    // the nights it reached.
    write_csv(o, runs);
    draw(o, runs);
    int status = 0;
    for (const SeedRun& r : runs)
        if (r.status != 0 || static_cast<int>(r.rows.size()) != o.days) {
            std::fprintf(stderr, "balance_report: seed %ld stopped after %zu of %d nights (status %d)\n", r.seed,
                         r.rows.size(), o.days, r.status);
            status = 1;
        }
    return status;
}
