// The crash files of a data folder (see CrashKeeper in app/recording.h).
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "app/recording.h"
#include "platform/files.h"
#include "platform/log.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// What a fatal signal's handler needs, made ready beforehand: it may only make calls that are
// safe in a handler, so it closes the stream and renames it to a name composed in advance.
constexpr std::size_t kPathRoom = 4096;
volatile std::sig_atomic_t g_stream_fd = -1;
char g_stream_path[kPathRoom];
char g_crash_path[kPathRoom];
char g_message[kPathRoom + 128];
std::size_t g_message_size = 0;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_before[std::size(kFatalSignals)];

void on_fatal_signal(int sig) {
    int fd = g_stream_fd;
    g_stream_fd = -1;
    if (fd >= 0) {
        ::close(fd);
        if (::rename(g_stream_path, g_crash_path) == 0) {
            ssize_t ignored = ::write(2, g_message, g_message_size);
            (void)ignored;
        }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::string utc_stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return stamp;
}

/// A name `crash-<time>` (with a number after it when that one is taken) in `folder`.
fs::path crash_base(const fs::path& folder) {
    const std::string stamp = "crash-" + utc_stamp();
    fs::path base = folder / stamp;
    for (int n = 2; engine::file_exists(base.string() + ".pst"); ++n) base = folder / (stamp + "-" + std::to_string(n));
    return base;
}

void copy_into(char* to, const std::string& text) {
    std::size_t n = std::min(text.size(), kPathRoom - 1);
    std::memcpy(to, text.data(), n);
    to[n] = 0;
}

/// Composes what the handler says and where it puts the stream; called now and then, since the
/// name carries the time.
void prepare_signal_crash(const fs::path& stream, const fs::path& folder) {
    fs::path crash = crash_base(folder).string() + ".pst";
    std::string message = "pasturine: the game stopped on a fatal signal; its recording is kept in " +
                          crash.string() + "\n";
    // The handler reads these while no signal is being handled, so the order of writing does
    // not matter as long as the descriptor is set last.
    copy_into(g_stream_path, stream.string());
    copy_into(g_crash_path, crash.string());
    g_message_size = std::min(message.size(), sizeof g_message);
    std::memcpy(g_message, message.data(), g_message_size);
}

}  // namespace

void prune_crash_files(const fs::path& folder, int kept) {
    std::error_code ec;
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".pst") == 0)
            stems.push_back(name.substr(0, name.size() - 4));
    }
    // The time in the name sorts as the names do; a number after a taken name comes later.
    auto order = [](const std::string& stem) {
        constexpr std::size_t kStamp = 21;  // "crash-YYYYMMDD-HHMMSS"
        int n = stem.size() > kStamp + 1 ? std::atoi(stem.c_str() + kStamp + 1) : 0;
        return std::make_pair(stem.substr(0, kStamp), n);
    };
    std::sort(stems.begin(), stems.end(),
              [&order](const std::string& a, const std::string& b) { return order(a) < order(b); });
    for (std::size_t i = 0; i + std::size_t(kept) < stems.size(); ++i) {
        fs::remove(folder / (stems[i] + ".pst"), ec);
        fs::remove(folder / (stems[i] + ".json"), ec);
    }
}

CrashKeeper::CrashKeeper(Recording& recording, const fs::path& folder) : recording_(&recording), folder_(folder) {
    if (folder.empty()) return;
    prune_crash_files(folder, kKept);
    std::string why;
    const fs::path stream = folder / kStreamName;
    if (!recording.add_file(stream, why)) {
        engine::Log::instance().warn(why + "; a crash will leave no recording");
        return;
    }
    streaming_ = true;
    prepare_signal_crash(stream, folder);
    recording.after_write = [stream, folder, last = std::time(nullptr)]() mutable {
        if (std::time_t now = std::time(nullptr); now != last) {
            last = now;
            // Not while the descriptor is set: a signal now must not read half a name.
            std::sig_atomic_t fd = g_stream_fd;
            g_stream_fd = -1;
            prepare_signal_crash(stream, folder);
            g_stream_fd = fd;
        }
    };
    g_stream_fd = recording.descriptor(recording.files() - 1);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        struct sigaction act {};
        act.sa_handler = on_fatal_signal;
        sigemptyset(&act.sa_mask);
        sigaction(kFatalSignals[i], &act, &g_before[i]);
    }
}

CrashKeeper::~CrashKeeper() {
    if (!streaming_) return;
    g_stream_fd = -1;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &g_before[i], nullptr);
    recording_->after_write = nullptr;
}

std::string CrashKeeper::keep(const std::string& snapshot) {
    if (!streaming_) return "";
    g_stream_fd = -1;
    recording_->close();
    const fs::path base = crash_base(folder_);
    const fs::path kept = base.string() + ".pst";
    std::error_code ec;
    fs::rename(folder_ / kStreamName, kept, ec);
    if (ec) {
        engine::Log::instance().warn("the crash recording could not be kept: " + ec.message());
        return "";
    }
    if (!snapshot.empty()) {
        try {
            engine::write_file_atomic(base.string() + ".json", snapshot);
        } catch (const std::exception& e) {
            engine::Log::instance().warn(std::string("the crash snapshot could not be written: ") + e.what());
        }
    }
    prune_crash_files(folder_, kKept);
    return kept.string();
}

}  // namespace app
