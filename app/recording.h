// A session's recording: the scenario script that replays it, written as the game is played.
//
// What it holds: a header with what the start needs (the seed, the screen, touch or mouse, the
// quality, the store's values and the board's files, the version and build), then, frame after
// frame, every input call the frame took, the window's events, and the frame's own time step
// (`step DT`); comments mark the screen shown and the day. Its syntax is the README's scenario
// syntax, so `--headless --script FILE` replays it.
//
// Who owns it: the program (or the browser's page) makes one per run that records, hands it to
// the runner (which tells it every input call and every frame) and to the event pump (which tells
// it the window's events), and closes it at the end.
//
// How it is written: into one or more files (`add_file`), each frame in one write once its step
// is known, before the frame is played, so a kill keeps every whole frame and a crash keeps the
// frame it happened in. Each file is bounded (`kMaxBytes`); a file that cannot be written is
// given up with one notice, and the game plays on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace app {

class Runner;

/// What a replay needs to start as the recorded session started.
struct RecordedStart {
    std::uint64_t seed = 0;
    int width = 1280;
    int height = 720;
    bool touch = false;
    int quality = -1;  ///< -1: the store's own setting
    std::map<std::string, int> prefs;
    /// The board's files of the data folder, by name, byte for byte.
    std::vector<std::pair<std::string, std::string>> files;
    /// The notice of a run that could not save (its interface shows it), empty when it saved.
    std::string cannot_save;
    /// Why the start cannot be rebuilt from the header (a replay refuses it); empty when it can.
    std::string unrebuildable;
    std::string build;  ///< the version and build that made the recording
};

/// The version and build of this program, as a recording names it.
std::string program_build();

/// The start of `engine`'s session as a recording keeps it: its seed is `seed`, the board's
/// files are read from the engine's data folder.
RecordedStart start_of(const engine::Engine& engine, std::uint64_t seed);

class Recording {
  public:
    /// The most a recording file holds; the rest of a longer session is left out, and the file
    /// says so in its last line. An hour of play takes a few megabytes.
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;
    /// The most the board's files may take in the header (beyond it the start is not kept, and
    /// a replay refuses the recording with that reason).
    static constexpr std::size_t kMaxBoardBytes = std::size_t(8) << 20;

    /// A recording whose files hold at most `max_bytes` each.
    explicit Recording(std::size_t max_bytes = kMaxBytes) : max_bytes_(max_bytes) {}
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    /// Streams into `path` (made anew). False, with the reason in `why`, when it cannot be made.
    bool add_file(const std::filesystem::path& path, std::string& why);
    /// Writes the header into every file; call once, before the first frame.
    void begin(const RecordedStart& start);

    /// One input call of the frame being fed.
    void input(const engine::InputFeed& feed);
    /// The field and the camera switched to a finger (true) or to the mouse.
    void device(bool touch);
    /// A window event: "resize W H", "hidden", "shown" or "quit".
    void window_event(const std::string& what);
    /// The frame fed so far plays with `dt` seconds: it is written out, whole.
    void step(float dt);
    /// After each frame: marks the farm's takeover and, in comments, the screen and the day.
    void after_frame(const Runner& runner);
    /// Writes what is left and closes every file.
    void close();

    /// Marks the files as belonging to a session that ended on an internal error (`why`).
    void note_error(const std::string& why);

    /// The number of files, and the descriptor of the one at `index` (in the order added).
    std::size_t files() const { return files_.size(); }
    int descriptor(std::size_t index) const { return files_.at(index).fd; }
    /// Called after each frame's write (the crash keeper refreshes its names there).
    std::function<void()> after_write;

  private:
    struct File {
        std::string path;
        int fd = -1;
        std::size_t written = 0;
        bool given_up = false;
    };
    void write_all(const std::string& text);
    void write_one(File& f, const std::string& text);

    std::size_t max_bytes_;
    std::vector<File> files_;
    std::string frame_;  // the lines of the frame being fed
    long frames_ = 0;
    double seconds_ = 0.0;
    bool taken_over_ = false;
    std::string last_mark_;
};

/// The crash files of a data folder: the streamed recording of every window session, kept under
/// a name of its own when the session ends on an internal error or a fatal signal.
class CrashKeeper {
  public:
    /// How many crash recordings a data folder keeps; older ones are removed.
    static constexpr int kKept = 5;
    /// The name of the streamed recording of the session under way, in the data folder.
    static constexpr const char* kStreamName = "session.pst";

    /// Streams `recording` into the data folder `folder` and, on a fatal signal, keeps that file
    /// as a crash recording. Without a folder (a run that can keep no file) it does nothing.
    CrashKeeper(Recording& recording, const std::filesystem::path& folder);
    ~CrashKeeper();
    CrashKeeper(const CrashKeeper&) = delete;
    CrashKeeper& operator=(const CrashKeeper&) = delete;

    /// After an internal error: keeps the stream as `crash-<time>.pst`, writes `snapshot` (JSON
    /// text, may be empty) beside it as `crash-<time>.json`, keeps the last five, and returns
    /// the kept recording's path ("" when there is none).
    std::string keep(const std::string& snapshot);

    bool streaming() const { return streaming_; }

  private:
    Recording* recording_;
    std::filesystem::path folder_;
    bool streaming_ = false;
};

/// Removes the oldest crash files of `folder` beyond the last `kept` (by their time in the name).
void prune_crash_files(const std::filesystem::path& folder, int kept);

/// Parses the header of a script that is a recording. Returns false when the script is no
/// recording (its first command is not `recording`); otherwise fills `start` (whose
/// `unrebuildable` says why, when a replay must refuse it).
struct ScenarioLine;
bool read_recorded_start(const std::vector<ScenarioLine>& lines, RecordedStart& start);

/// Writes the board's files of `start` into the data folder `folder`; false, with `why`, when
/// one cannot be written.
bool rebuild_board(const RecordedStart& start, const std::filesystem::path& folder, std::string& why);

/// Text of a float that reads back as the same float.
std::string float_text(float v);
/// Reads a whole float written by `float_text` (or any decimal); false when it is none.
bool read_float(const std::string& text, float& out);

}  // namespace app
