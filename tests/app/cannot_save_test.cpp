// A run that cannot save (its store held by another running game, a store or a data folder that
// cannot be written) shows the saved farm, plays, and leaves every file of the data folder as it
// found it: the board file and the start count included.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/prefs_sqlite.h"
#include "support/app_script.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
}

/// Every entry of a folder: its size, its change time to the nanosecond and its bytes' hash.
std::map<std::string, std::string> listing(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        std::string bytes = entry.is_regular_file() ? engine::read_file(entry.path()) : "";
        out[entry.path().filename().string()] =
            std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
            std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return out;
}

/// Runs the program with `env` set (a name and a value) and TMPDIR in `temp`.
testing_support::ProgramRun run_with(const std::vector<std::string>& args, const fs::path& work,
                                     const fs::path& temp, const char* env = nullptr, const char* value = nullptr) {
    const char* old_temp = std::getenv("TMPDIR");
    std::string kept_temp = old_temp ? old_temp : "";
    setenv("TMPDIR", temp.c_str(), 1);
    if (env) setenv(env, value, 1);
    auto run = testing_support::run_program(args, work);
    if (env) unsetenv(env);
    if (old_temp)
        setenv("TMPDIR", kept_temp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    return run;
}

/// Another running game, as far as the store can tell: a child process that opens the store in
/// `data` and keeps its lock until the object goes. (It must be another process: any file of this
/// one closed on the store, as `listing` does, would drop a lock this process held.)
class Holder {
  public:
    explicit Holder(const fs::path& data) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            {
                auto opening = engine::open_preference_store(data);
                char ok = opening.persistent() ? 'y' : 'n';
                if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
                char dummy;
                while (::read(release_[0], &dummy, 1) > 0) {
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char ok = 0;
        held_ = pid_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
    }
    ~Holder() {
        if (pid_ <= 0) return;
        ::close(release_[1]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool held() const { return held_; }

  private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool held_ = false;
};

struct Case {
    const char* what;
    bool held;                 // another process holds the store's lock through the run
    const char* fault;         // PASTURINE_READ_ONLY for the run, or none
    const char* language;      // the stored language choice of the run ("Language=2"), or none
    const char* notice_says;   // what the strip tells the player
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class CannotSave : public ::testing::TestWithParam<Case> {};

TEST_P(CannotSave, ARunThatCannotSaveShowsTheFarmAndChangesNoFileOfTheDataFolder) {
    const Case& c = GetParam();
    testing_support::TempFolder folder("pasturine-cannot-save");
    ASSERT_TRUE(folder.ok());
    const fs::path& dir = folder.path();
    const fs::path data = dir / "data", temp = dir / "temp";
    fs::create_directories(data);
    fs::create_directories(temp);
    // The saved board shows, both products are placed, and the panel closes (its save).
    const auto place = testing_support::app_script("cannot_save_place");
    {
        auto opening = engine::open_preference_store(data);
        ASSERT_TRUE(opening.persistent()) << opening.message;
        opening.store->set_ints(place.store);
    }
    // A saved board, and the start count of four earlier runs.
    testing_support::put_data_files(place, data);

    std::unique_ptr<Holder> holder;
    if (c.held) {
        holder = std::make_unique<Holder>(data);
        ASSERT_TRUE(holder->held());
    }
    const auto before = listing(data);
    std::vector<std::string> args = {"--headless", "--seed", place.seed, "--data-dir", data.string(), "--script",
                                     place.file.string()};
    if (c.language) args.insert(args.end(), {"--pref", c.language});
    auto run = run_with(args, dir, temp, c.fault ? "PASTURINE_READ_ONLY" : nullptr, c.fault);
    const auto after = listing(data);
    holder.reset();

    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(after, before) << "no file of the data folder changes";
    EXPECT_TRUE(fs::is_empty(temp)) << "the run's copy goes with it";
    auto snap = nlohmann::json::parse(engine::read_file(dir / "look.json"));
    EXPECT_EQ(snap["ui"]["SaveNotice"]["visible"], true);
    EXPECT_NE(snap["ui"]["SaveNoticeText"]["text"].get<std::string>().find(c.notice_says), std::string::npos)
        << snap["ui"]["SaveNoticeText"]["text"];

    // The next start, saving again, finds the farm as it was: the saved board and both products
    // still waiting, not the eggs of the run that could not save.
    const auto look = testing_support::app_script("cannot_save_look");
    auto next = run_with({"--headless", "--seed", look.seed, "--data-dir", data.string(), "--script",
                          look.file.string()},
                         dir, temp);
    EXPECT_EQ(next.status, 0) << next.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CannotSave,
    ::testing::Values(Case{"held", true, nullptr, nullptr, "Another game has this farm open"},
                      Case{"store", false, "store", nullptr, "the save file is read-only"},
                      Case{"folder", false, "folder", nullptr, "the data folder is read-only"},
                      // The store tells the game in English; the player reads it in the farm's language.
                      Case{"held_in_russian", true, nullptr, "Language=2", "Эта ферма открыта в другой игре"},
                      Case{"folder_in_german", false, "folder", "Language=5", "Der Datenordner ist schreibgeschützt"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

TEST(CannotSave, AFolderThatCannotBeCreatedStillStopsTheRun) {
    testing_support::TempFolder folder("pasturine-cannot-save");
    ASSERT_TRUE(folder.ok());
    write(folder.path() / "taken", "a file where the folder would go");
    auto run = testing_support::run_program(
        {"--headless", "--data-dir", (folder.path() / "taken" / "data").string()}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("cannot create the data folder"), std::string::npos) << run.errors;
}

}  // namespace
