/*
 * Turns a play session into script text and streams it to one or more files. The files are opened
 * first and begin() then writes the header; after that, input, device and window lines gather in
 * one frame buffer, which step() completes with the time step and writes out. Lines that
 * after_frame() adds come after that write, so they reach the files with the next frame's text or
 * at close(). Each file counts its own bytes and gives up on its own, so one that fails or fills
 * does not stop the others.
 */
#include "app/recording.h"
#include "content/farm_rooms.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <system_error>

#include "app/runner.h"
#include "app/scenario.h"
#include "app/session.h"
#include "content/game_pack.h"
#include "content/scenes.h"
#include "game/game_controller.h"
#include "platform/bytes.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace app {

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
/// Bytes of a board file on one header line (a line of 76 letters).
constexpr std::size_t kBytesPerLine = 57;

// Packs three bytes into 24 bits and spells them as four letters of six bits; bytes missing at the
// end count as zero and show as '='. The single byte 0x41 gives n = 0x410000, the indices 16 and
// 16, and so "QQ==".
std::string base64(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast through uint8_t keeps a byte above 127 from being sign-extended over the upper
        // bits where char is signed.
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= std::uint8_t(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// Zero-padded to 16 digits; the 17th byte of the buffer holds the terminator.
std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

/// A key or a file name a header line can hold as one word.
bool plain_word(const std::string& s) {
    // A script line is split at blanks and cut at '#', so a word holding either would read back as
    // something else.
    if (s.empty() || s.size() > 200) return false;
    for (unsigned char c : s)
        if (c <= ' ' || c == '#' || c >= 127) return false;
    return true;
}

void read_board(const engine::Engine& engine, RecordedStart& start) {
    if (engine.data_folder.empty()) return;
    std::error_code ec;
    std::vector<std::filesystem::path> names;
    // With an error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(engine.data_folder, ec))
        if (board_file(entry.path().filename().string())) names.push_back(entry.path());
    // Directory order is unspecified; sorting makes the same folder give the same header text.
    std::sort(names.begin(), names.end());
    std::size_t total = 0;
    for (const auto& path : names) {
        try {
            std::string bytes = engine::read_file(path);
            // Counted before the next line moves the text away.
            total += bytes.size();
            start.files.emplace_back(path.filename().string(), std::move(bytes));
        } catch (const std::exception& e) {
            start.unrebuildable = std::string("the board file could not be read when the session started: ") + e.what();
        }
    }
    // Exactly kMaxBoardBytes is still kept. Beyond it all files are dropped together, and this
    // reason replaces an earlier read error.
    if (total > Recording::kMaxBoardBytes) {
        start.unrebuildable = "the board's files (" + std::to_string(total) +
                              " bytes) were larger than a recording keeps (" +
                              std::to_string(Recording::kMaxBoardBytes) + " bytes)";
        start.files.clear();
    }
}

std::string header_text(const RecordedStart& s) {
    std::string t;
    t += "# A recorded session of the game. Replay it with: pasturine --headless --script THIS-FILE\n";
    t += "# The start lines rebuild the session's start; then each frame's input, and its step.\n";
    t += "recording " + s.build + "\n";
    t += "start seed " + std::to_string(s.seed) + "\n";
    t += "start size " + std::to_string(s.width) + " " + std::to_string(s.height) + "\n";
    t += std::string("start touch ") + (s.touch ? "1" : "0") + "\n";
    // -1 writes no line, which leaves the replay to the store's own setting.
    if (s.quality >= 0) t += "start quality " + std::to_string(s.quality) + "\n";
    for (const auto& [key, value] : s.prefs) {
        if (!plain_word(key)) {
            t += "start unrebuildable the store holds a key no recording can spell\n";
            continue;
        }
        t += "start pref " + key + " " + std::to_string(value) + "\n";
    }
    for (const auto& [name, bytes] : s.files) {
        // Name, size and hash come first, then the content in pieces. A file of 100 bytes gives a
        // line of 76 letters for 57 bytes and one of 60 for the other 43; an empty file gives no
        // bytes line.
        t += "start file " + name + " " + std::to_string(bytes.size()) + " " +
             hex(engine::hash_bytes(bytes.data(), bytes.size())) + "\n";
        for (std::size_t i = 0; i < bytes.size(); i += kBytesPerLine)
            t += "start bytes " + base64(std::string_view(bytes).substr(i, kBytesPerLine)) + "\n";
    }
    if (!s.cannot_save.empty()) t += "start cannot-save " + s.cannot_save + "\n";
    if (!s.unrebuildable.empty()) t += "start unrebuildable " + s.unrebuildable + "\n";
    t += "start end\n";
    return t;
}

/// What the comments mark: the scene on show, and on the farm its day and its state.
std::string screen_mark(const engine::Scene* scene) {
    if (!scene) return "no scene";
    std::string mark = scene->name();
    if (auto* gc = scene->find_first<Game_controller>())
        mark += ", day " + std::to_string(gc->Day) + ", " + state_name(gc->state);
    return mark;
}

}  // namespace

std::string program_build() { return content::asset_pack_key(); }

RecordedStart start_of(const engine::Engine& engine, std::uint64_t seed) {
    RecordedStart s;
    s.seed = seed;
    s.width = engine.screen_width;
    s.height = engine.screen_height;
    s.touch = engine.touch_input;
    // A quality that came from elsewhere stays at -1.
    if (engine.quality_from_command_line) s.quality = engine.quality;
    // prefs() cannot be called on a const engine; the values are only copied out here.
    s.prefs = const_cast<engine::Engine&>(engine).prefs().all();
    s.cannot_save = engine.storage.cannot_save;
    // The notice must fit on one header line: a newline would end it early, and the parser would
    // cut it at a '#'.
    std::replace(s.cannot_save.begin(), s.cannot_save.end(), '\n', ' ');
    std::replace(s.cannot_save.begin(), s.cannot_save.end(), '#', ' ');
    read_board(engine, s);
    s.build = program_build();
    return s;
}

std::string float_text(float v) {
    // Nine significant digits read back as the same float, on every standard library.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// The whole text must be the number. strtof would skip leading blanks, hence the first test, and
// it accepts "inf" and "nan", which isfinite refuses. `out` may be overwritten even when the
// result is false.
bool read_float(const std::string& text, float& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

Recording::~Recording() { close(); }

bool Recording::add_file(const std::filesystem::path& path, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot write the recording " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // Nothing written earlier is repeated into a new file, so files have to be added before
    // begin() to get the header.
    files_.push_back(File{path.string(), fd, 0, false});
    return true;
}

void Recording::begin(const RecordedStart& start) { write_all(header_text(start)); }

// Only adds to the frame's buffer; nothing reaches a file before step(), note_error() or close().
void Recording::input(const engine::InputFeed& f) {
    using K = engine::InputFeed::Kind;
    auto at = [&f] { return float_text(f.position.x) + " " + float_text(f.position.y); };
    switch (f.kind) {
        case K::MouseMove: frame_ += "input mouse-move " + at() + "\n"; break;
        case K::MousePress: frame_ += "input mouse-press " + std::to_string(f.id) + "\n"; break;
        case K::MouseRelease: frame_ += "input mouse-release " + std::to_string(f.id) + "\n"; break;
        case K::Scroll: frame_ += "input scroll " + float_text(f.amount) + "\n"; break;
        case K::TouchDown: frame_ += "input touch-down " + std::to_string(f.id) + " " + at() + "\n"; break;
        case K::TouchMove: frame_ += "input touch-move " + std::to_string(f.id) + " " + at() + "\n"; break;
        case K::TouchUp: frame_ += "input touch-up " + std::to_string(f.id) + "\n"; break;
        case K::Escape: frame_ += "input escape\n"; break;
        case K::CancelPointers: frame_ += "input cancel-pointers\n"; break;
    }
}

void Recording::device(bool touch) { frame_ += std::string("device ") + (touch ? "touch" : "mouse") + "\n"; }

void Recording::window_event(const std::string& what) { frame_ += "window " + what + "\n"; }

// The step line goes last because it closes the frame on replay. Clearing the buffer after the
// write keeps the frame from being written twice, and after_write runs once the files hold the
// frame.
void Recording::step(float dt) {
    frame_ += "step " + float_text(dt) + "\n";
    write_all(frame_);
    frame_.clear();
    ++frames_;
    seconds_ += dt;
    if (after_write) after_write();
}

// Runs after step() has written the frame, so these lines stand ahead of the next frame's input.
// The takeover line is written once per recording, the mark only when its text changes.
void Recording::after_frame(const Runner& runner) {
    if (!taken_over_ && runner.scenes().current_index() == content::kGameScene) {
        taken_over_ = true;
        frame_ += "takeover\n";
    }
    std::string mark = screen_mark(runner.scene());
    if (mark != last_mark_) {
        last_mark_ = mark;
        char at[64];
        std::snprintf(at, sizeof at, "# frame %ld (%.1f s): ", frames_, seconds_);
        frame_ += at + mark + "\n";
    }
}

void Recording::note_error(const std::string& why) {
    std::string line = why;
    // A message of several lines would otherwise continue outside the comment and be parsed as
    // commands.
    std::replace(line.begin(), line.end(), '\n', ' ');
    frame_ += "# the game stopped here on an internal error: " + line + "\n";
    write_all(frame_);
    frame_.clear();
}

// May be called again, as the destructor does: the buffer is then empty and the descriptors are
// -1.
void Recording::close() {
    if (!frame_.empty()) write_all(frame_);
    frame_.clear();
    for (File& f : files_)
        if (f.fd >= 0) {
            ::close(f.fd);
            f.fd = -1;
        }
}

void Recording::write_all(const std::string& text) {
    for (File& f : files_) write_one(f, text);
}

void Recording::write_one(File& f, const std::string& text) {
    if (f.given_up || f.fd < 0) return;
    const std::string full_line =
        "# the recording stops here: it reached the most a recording keeps (" + std::to_string(max_bytes_) +
        " bytes)\n";
    std::string_view rest = text;
    // Room for the closing line is held back from the start. With a limit of 1000 bytes that line
    // takes 79, so text is accepted up to 921 bytes in total; text that would pass this is left
    // out whole, so no frame is cut in half.
    bool full = f.written + text.size() + full_line.size() > max_bytes_;
    if (full) rest = full_line;
    while (!rest.empty()) {
        // write() may take only part of the text, so the loop goes on with the remainder, and an
        // interrupted call is tried again.
        ssize_t n = ::write(f.fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            engine::Log::instance().warn("the recording " + f.path + " cannot be written (" + std::strerror(errno) +
                                         "); the game plays on without it");
            f.given_up = true;
            return;
        }
        f.written += std::size_t(n);
        rest.remove_prefix(std::size_t(n));
    }
    if (full) f.given_up = true;
}

}  // namespace app
