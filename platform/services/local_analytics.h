// Analytics that stay on this machine: every start of the app is counted in a small file in the
// data folder ("analytics.json": how many starts, and the times of the first and the last one).
// Nothing is sent anywhere.
//
// The file is replaced atomically, so a crash leaves the old count or the new one. A file that
// cannot be read as a record (damaged, or written by something else) is renamed to
// "analytics.json.unreadable-<time>" and counting starts again; a file that cannot be written
// costs this start's count and a warning, and the game runs on. A run that cannot save leaves the
// file as it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "platform/json.h"
#include "platform/services/analytics.h"

namespace engine {

class LocalAnalytics : public AnalyticsService {
  public:
    /// The name of the file in the data folder.
    static constexpr const char* kFileName = "analytics.json";

    /// What the file holds.
    struct Record {
        std::int64_t starts = 0;  ///< app starts counted so far
        std::string first_start;  ///< UTC time of the first start, "2024-05-01T12:00:00Z"
        std::string last_start;   ///< UTC time of the latest start

        static auto json_fields() {
            return std::tuple{json::field("starts", &Record::starts),
                              json::field("first_start", &Record::first_start),
                              json::field("last_start", &Record::last_start)};
        }
    };

    /// The current time as the record writes it.
    using Clock = std::function<std::string()>;

    /// `data_folder` the game's data folder (it must exist); `now` the clock (the system's UTC
    /// time by default); `may_write` false for a run that cannot save, which reads the record but
    /// neither counts its start nor sets an unreadable file aside.
    explicit LocalAnalytics(std::filesystem::path data_folder, Clock now = {}, bool may_write = true);

    /// Counts this start in the file. Only the first call of a run counts.
    void initialise() override;
    bool initialised() const override { return initialised_; }

    /// The record as this run last read or wrote it.
    const Record& record() const { return record_; }
    /// Whether this run's start reached the file.
    bool recorded() const { return recorded_; }
    const std::filesystem::path& file() const { return file_; }

    /// The system's UTC time in the record's form.
    static std::string utc_now();

  private:
    std::filesystem::path file_;
    Clock now_;
    bool may_write_ = true;
    Record record_;
    bool initialised_ = false;
    bool recorded_ = false;
};

}  // namespace engine
