/*
 * Keeps a count of the program's starts, with the times of the first and the latest, in a JSON
 * file in the data folder. `initialise` does the work once per object: it reads the old record,
 * raises the count and writes it back. Failures to read or write the file are logged as warnings
 * rather than passed on, and `recorded_` is set only once the new count is on disk.
 */
#include "platform/services/local_analytics.h"

#include <ctime>
#include <limits>
#include <system_error>

#include "platform/files.h"
#include "platform/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

/// Renames an unreadable file to a free "<name>.unreadable-<time>"; the new name, or none.
fs::path set_aside(const fs::path& file) {
    std::error_code ec;
    fs::path target = unreadable_aside_name(file.string(), [&ec](const std::string& name) { return fs::exists(name, ec); });
    fs::rename(file, target, ec);
    // `rename` clears `ec` when it succeeds, so an error left by the name lookups does not count
    // here.
    return ec ? fs::path() : target;
}

}  // namespace

// An empty `now` falls back to the system's UTC time.
LocalAnalytics::LocalAnalytics(fs::path data_folder, Clock now, bool may_write)
    : file_(std::move(data_folder) / kFileName), now_(now ? std::move(now) : Clock(utc_now)), may_write_(may_write) {}

std::string LocalAnalytics::utc_now() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void LocalAnalytics::initialise() {
    if (initialised_) {
        log_line("analytics: already started in this run");
        return;
    }
    // Set before any file work, so a start that could not be counted is not tried again.
    initialised_ = true;

    Record record;
    if (file_exists(file_)) {
        try {
            record = json::read<Record>(read_file(file_));
            // Thrown as a JSON error so that a negative count takes the same path as malformed
            // text.
            if (record.starts < 0) throw json::Error("starts: a negative count");
        } catch (const FileError& e) {
            // A file that is there but cannot be read would be lost by writing over it.
            Log::instance().warn(std::string("analytics: this start is not counted: ") + e.what());
            record_ = record;
            return;
        } catch (const json::Error& e) {
            if (!may_write_) {
                Log::instance().warn("analytics: " + file_.string() + " could not be read (" + e.what() +
                                     "); this run cannot save, so it is left as it is and this start is not counted");
                return;
            }
            fs::path moved = set_aside(file_);
            if (moved.empty()) {
                Log::instance().warn("analytics: " + file_.string() + " could not be read (" + e.what() +
                                     ") nor set aside; this start is not counted");
                return;
            }
            Log::instance().warn("analytics: " + file_.string() + " could not be read (" + e.what() +
                                 "); it was renamed to " + moved.string() + " and counting starts again");
            // `record` may already hold the negative count just rejected; blanked, it counts this
            // start as 1.
            record = Record{};
        }
    }
    if (!may_write_) {
        record_ = record;
        log_line("analytics: this start is not counted: this run cannot save");
        return;
    }
    std::string now = now_();
    // The count stays at its maximum, as adding to it would overflow.
    if (record.starts < std::numeric_limits<std::int64_t>::max()) ++record.starts;
    if (record.first_start.empty()) record.first_start = now;
    record.last_start = now;
    // Stored before the write, so the record in memory includes this start even if saving fails.
    record_ = record;
    try {
        write_file_atomic(file_, json::write(record, true) + "\n");
        recorded_ = true;
        log_line("analytics: start " + std::to_string(record.starts) + " recorded");
    } catch (const FileError& e) {
        Log::instance().warn(std::string("analytics: this start is not counted: ") + e.what());
    }
}

}  // namespace engine
