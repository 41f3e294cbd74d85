// Reading a recording's header back into the start it describes (see app/recording.h). The
// header is outside input like any file: every value is checked, and a file the board would
// not own is never written.
#include <charconv>
#include <optional>

#include "app/options.h"
#include "app/recording.h"
#include "app/scenario.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace app {

namespace {

// On failure `out` may already have changed: "12x" leaves 12 in it. The reader can pass fields of
// the start directly because a refused line marks the whole start as unrebuildable.
template <typename T>
bool whole(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool unbase64_into(const std::string& text, std::string& out);

/// The board's own file names: the board and what a save under way leaves beside it, in the
/// data folder itself (no folder part).
bool board_name(const std::string& name) {
    // "SavedObjects" and "SavedObjects.tmp" pass, "SavedObjects2" does not. The name is later
    // joined to the data folder, so separators and ".." are refused to keep the file directly
    // inside it.
    const std::string board = "SavedObjects";
    if (name.rfind(board, 0) != 0) return false;
    if (name.size() > board.size() && name[board.size()] != '.') return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

/// The file being read from its `start bytes` lines.
struct PendingFile {
    std::string name;
    // The length the header announces; `bytes` may never grow past it and must reach it exactly.
    std::size_t size = 0;
    std::uint64_t hash = 0;
    std::string bytes;
};

// Reads the header line by line into a start it does not own, which must outlive it. A board file
// is gathered over several lines and joins the start only once its length and hash agree. After a
// false return the reader is finished, and the reason stands in `unrebuildable`.
class HeaderReader {
  public:
    explicit HeaderReader(RecordedStart& s) : s_(s) {}

    /// Takes one `start` line; false (with the reason in the start) on a bad one.
    bool take(const ScenarioLine& l) {
        const auto& a = l.args;
        const std::string& what = a.at(0);
        // A board file has no closing line of its own: whatever follows its bytes completes it,
        // and `end` does so for the last one.
        if (what != "bytes" && !finish_file(l)) return false;
        // Branches with an empty body have done their work in the condition, where `whole` stores
        // the value. A value that fails its test falls through to the last branch and is refused
        // there.
        if (what == "end") {
            ended_ = true;
        } else if (what == "seed" && a.size() == 2 && whole(a[1], s_.seed)) {
        } else if (what == "size" && a.size() == 3 && whole(a[1], s_.width) && whole(a[2], s_.height) &&
                   s_.width >= kSmallestScreenSide && s_.height >= kSmallestScreenSide && s_.width <= 16384 &&
                   s_.height <= 16384) {
        } else if (what == "touch" && a.size() == 2 && (a[1] == "0" || a[1] == "1")) {
            s_.touch = a[1] == "1";
        } else if (what == "quality" && a.size() == 2 && whole(a[1], s_.quality) && s_.quality >= 0 &&
                   s_.quality <= 2) {
        } else if (what == "pref" && a.size() == 3) {
            int v = 0;
            // A key given twice is refused rather than letting one value silently win.
            if (!whole(a[2], v) || s_.prefs.count(a[1])) return refuse(l, "a stored value is not one whole number");
            s_.prefs[a[1]] = v;
        } else if (what == "file" && a.size() == 4) {
            file_ = PendingFile{a[1], 0, 0, {}};
            if (!board_name(a[1])) return refuse(l, "\"" + a[1] + "\" is no file of the board");
            // Bounding the announced size here also bounds the bytes gathered later.
            if (!whole(a[2], file_->size) || file_->size > Recording::kMaxBoardBytes)
                return refuse(l, "the board file's size is not one the game keeps");
            if (a[3].size() != 16 || !whole_hex(a[3], file_->hash)) return refuse(l, "the board file's check is malformed");
        } else if (what == "bytes" && a.size() == 2) {
            if (!file_) return refuse(l, "bytes of a board file come before the file's name");
            if (!unbase64_into(a[1], file_->bytes) || file_->bytes.size() > file_->size)
                return refuse(l, "the board file's bytes are damaged");
        } else if (what == "cannot-save" && a.size() >= 2) {
            // Taken from the raw line, not the arguments, so the reason keeps its own spacing; 11
            // is the length of the keyword.
            s_.cannot_save = l.rest.substr(l.rest.find("cannot-save") + 11);
            s_.cannot_save.erase(0, s_.cannot_save.find_first_not_of(' '));
        } else if (what == "unrebuildable") {
            s_.unrebuildable = l.rest.substr(l.rest.find("unrebuildable") + 13);
            s_.unrebuildable.erase(0, s_.unrebuildable.find_first_not_of(' '));
            // The recording itself says it cannot be replayed, so its reason is kept as written
            // and reading stops.
            return false;
        } else {
            return refuse(l, "\"start " + what + "\" is not a start the game knows, or its values are wrong");
        }
        return true;
    }

    bool ended() const { return ended_; }

  private:
    static bool whole_hex(const std::string& s, std::uint64_t& out) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out, 16);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }

    bool refuse(const ScenarioLine& l, const std::string& why) {
        // The text is never empty, which matters because callers recognise a refusal by
        // `unrebuildable` not being empty.
        s_.unrebuildable = "line " + std::to_string(l.number) + ": " + why;
        return false;
    }

    bool finish_file(const ScenarioLine& l) {
        if (!file_) return true;
        PendingFile f = std::move(*file_);
        // Cleared at once, so a `bytes` line that comes after another kind of line finds no file
        // and is refused.
        file_.reset();
        // Too many bytes were already refused as they arrived, so a difference here means too few.
        if (f.bytes.size() != f.size) return refuse(l, "the board file " + f.name + " is cut short");
        if (engine::hash_bytes(f.bytes.data(), f.bytes.size()) != f.hash)
            return refuse(l, "the board file " + f.name + " does not match its check");
        s_.files.emplace_back(f.name, std::move(f.bytes));
        return true;
    }

    RecordedStart& s_;
    std::optional<PendingFile> file_;
    bool ended_ = false;
};

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digit(char c) {
    for (int i = 0; i < 64; ++i)
        if (kDigits[i] == c) return i;
    // '=' ends up here too, so padding in the first two places of a group is refused.
    return -1;
}

bool unbase64_into(const std::string& text, std::string& out) {
    if (text.size() % 4 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = (text[i + 3] == '=') + (text[i + 2] == '=');
        if (pad && !last) return false;
        if (text[i + 2] == '=' && text[i + 3] != '=') return false;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padding counts as zero bits. "TQ==" has digits 19 and 16, which make n = 5046272;
            // its top byte is 77, 'M', and the other two are not written.
            int d = k >= 4 - std::size_t(pad) ? 0 : digit(text[i + k]);
            if (d < 0) return false;
            n = (n << 6) | std::uint32_t(d);
        }
        out += char((n >> 16) & 255);
        if (pad < 2) out += char((n >> 8) & 255);
        if (pad < 1) out += char(n & 255);
    }
    return true;
}

}  // namespace

// True means only that the script is a recording, even when its start was refused: the caller must
// look at `unrebuildable` next. On false `start` is left untouched.
bool read_recorded_start(const std::vector<ScenarioLine>& lines, RecordedStart& start) {
    if (lines.empty() || lines.front().command != "recording") return false;
    start = RecordedStart{};
    start.build = lines.front().rest;
    HeaderReader reader(start);
    for (std::size_t i = 1; i < lines.size() && !reader.ended(); ++i) {
        const ScenarioLine& l = lines[i];
        if (l.command != "start") {
            start.unrebuildable = "line " + std::to_string(l.number) + ": the start is not complete before the play";
            return true;
        }
        // Returns at once so that the check after the loop does not replace the reason already
        // given.
        if (!reader.take(l)) return true;
    }
    if (!reader.ended()) start.unrebuildable = "the recording ends inside its start";
    return true;
}

// Relies on the names having passed `board_name` in the reader. Files are written one by one, and
// those before a failure stay in the folder.
bool rebuild_board(const RecordedStart& start, const std::filesystem::path& folder, std::string& why) {
    for (const auto& [name, bytes] : start.files) {
        try {
            engine::write_file_atomic(folder / name, bytes);
        } catch (const std::exception& e) {
            why = std::string("cannot rebuild the recorded board: ") + e.what();
            return false;
        }
    }
    return true;
}

}  // namespace app
