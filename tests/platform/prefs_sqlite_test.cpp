// The preference store on disk: values outlive the process, unreadable files are kept and replaced,
// a second game on the same folder is turned away, and a kill in the middle of a batch never leaves
// half of it behind.
#include "platform/prefs_sqlite.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"

namespace fs = std::filesystem;
using engine::PreferenceStoreStatus;

namespace {

// Exercises the store against a real file in a temporary folder made fresh for the running test. A
// test opens a store through `open`, writes to it, lets the opening go out of scope so the file is
// closed, then opens the same folder again to see what reached the disk. Two tests add a forked
// child, one that holds the file and one that is killed while writing, and pipes order the steps
// of parent and child. `folder` and `file` are shared with the helpers, which work only after
// `SetUp` has filled them.
class PrefsSqliteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // `mkdtemp` replaces the six X characters in place, so the pattern must be a mutable
        // string, and `folder` can be taken from it only after the call.
        std::string pattern = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "prefs.db";
    }
    void TearDown() override { fs::remove_all(folder); }

    engine::PreferenceStoreOpening open(int busy_timeout_ms = 2000) {
        return engine::open_preference_store(folder, {.busy_timeout_ms = busy_timeout_ms});
    }

    // Matches on the name prefix alone, so the suffix the store picks does not matter. Directory
    // order is unspecified: compare by position only when a single file is expected.
    std::vector<fs::path> set_aside_files() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("prefs.db.unreadable-"))
                out.push_back(entry.path());
        return out;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(PrefsSqliteTest, ValuesSurviveClosingAndReopening) {
    {
        // The inner scope destroys the store before the second `open`, so the values below are
        // read back from the file and not from a live object.
        auto opening = open();
        ASSERT_EQ(opening.status, PreferenceStoreStatus::opened) << opening.message;
        EXPECT_TRUE(opening.message.empty());
        opening.store->set_int("Gold", 75);
        opening.store->set_int("Gold", -12);
        // 2147483647 is the largest 32-bit int, and the Cyrillic key shows that names outside
        // ASCII survive the round trip.
        opening.store->set_ints({{"Day", 3}, {"Cow_count", 2147483647}, {"Ключ", 1}});
    }
    {
        auto opening = open();
        ASSERT_EQ(opening.status, PreferenceStoreStatus::opened) << opening.message;
        std::map<std::string, int> expected{
            {"Cow_count", 2147483647}, {"Day", 3}, {"Gold", -12}, {"Ключ", 1}};
        // Comparing whole maps also catches extra keys, such as a second row left for "Gold" by
        // the overwrite.
        EXPECT_EQ(opening.store->all(), expected);
        EXPECT_TRUE(opening.store->has_key("Day"));
        EXPECT_EQ(opening.store->get_int("Missing", 9), 9);
        opening.store->delete_all();
    }
    EXPECT_TRUE(open().store->all().empty()) << "deleting every key is durable too";
}

// Writes a small real database whose pages are then overwritten with noise after the header.
void write_damaged_database(const fs::path& file) {
    {
        auto opening = engine::open_preference_store(file.parent_path());
        std::vector<std::pair<std::string, int>> many;
        // Each key is 45 to 47 characters long, so the key text alone passes 18,000 bytes and the
        // table spreads over several pages.
        for (int i = 0; i < 400; ++i) many.emplace_back("key-" + std::to_string(i) + std::string(40, 'x'), i);
        opening.store->set_ints(many);
    }
    std::string bytes = engine::read_file(file);
    ASSERT_GT(bytes.size(), 8192u);
    // Changes every seventh byte from offset 4096 on, e.g. 4096 becomes 0 and 4103 becomes 217
    // (4103 * 31 modulo 256). The first 4096 bytes stay intact, so the file still begins like a
    // genuine database.
    for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
    engine::write_file_atomic(file, bytes);
}

// Builds a sound database whose table shares the name `prefs` but has other columns, so only the
// shape of the table gives it away.
void write_foreign_database(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, colour TEXT); INSERT INTO prefs VALUES ('a','b')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(PrefsSqliteTest, AnUnreadableFileIsKeptAsideAndANewStoreStartsEmpty) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and convert to it
        // like the two named helpers.
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"text", [](const fs::path& f) { engine::write_file_atomic(f, "Gold=75\nDay=2\n"); }},
        {"a header and noise",
         [](const fs::path& f) {
             // The length 16 is passed because the header ends in a zero byte; built from the bare
             // literal, the string would stop after 15 characters.
             engine::write_file_atomic(f, std::string("SQLite format 3\0", 16) + std::string(5000, '\x7f'));
         }},
        {"a damaged database", write_damaged_database},
        {"another program's database", write_foreign_database},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, including its set-aside file, so that exactly one
        // such file can be expected again.
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
        c.make(file);
        // Must be read before `open`, which moves the file away and puts a new one in its place.
        const std::string original = engine::read_file(file);

        auto opening = open();
        EXPECT_EQ(opening.status, PreferenceStoreStatus::set_aside) << opening.message;
        EXPECT_TRUE(opening.persistent());
        EXPECT_NE(opening.message.find(file.string()), std::string::npos) << opening.message;
        EXPECT_TRUE(engine::Log::instance().contains(opening.message)) << "the player is told";
        EXPECT_TRUE(opening.store->all().empty());

        auto aside = set_aside_files();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], opening.moved_to);
        EXPECT_EQ(engine::read_file(aside[0]), original) << "the unreadable file is kept byte for byte";

        opening.store->set_int("Gold", 80);
        // Closes the store so the reopening below finds the file free. It must then report
        // `opened`, which shows the replacement is itself a readable store.
        opening.store.reset();
        auto again = open();
        EXPECT_EQ(again.status, PreferenceStoreStatus::opened) << again.message;
        EXPECT_EQ(again.store->get_int("Gold"), 80);
    }
}

// A child that opens the store, reports through `ready`, and holds the file until `release` closes.
pid_t hold_store_in_child(const fs::path& folder, int ready[2], int release[2]) {
    pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        // If the child kept its copy of this write end, its own `read` on `release` would never
        // reach end of file and it would wait forever.
        close(release[1]);
        {
            auto opening = engine::open_preference_store(folder);
            // Stored before the ready byte is sent, so the parent can count on finding it.
            // `getpid` here equals the value `fork` gave the parent.
            opening.store->set_int("Owner", getpid());
            char ok = opening.status == PreferenceStoreStatus::opened ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            char dummy;
            while (read(release[0], &dummy, 1) > 0) {
            }
        }
        // `_exit` runs no destructors, hence the inner scope above that closes the store first. It
        // also keeps the child from running the exit handlers copied from the test process.
        _exit(0);
    }
    // With this copy closed, the parent's `read` returns 0 if the child dies early, instead of
    // blocking.
    close(ready[1]);
    close(release[0]);
    return pid;
}

TEST_F(PrefsSqliteTest, AFileHeldByAnotherRunningGameIsLeftAloneAndThisRunShowsItsProgressButSavesNothing) {
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = hold_store_in_child(folder, ready, release);
    ASSERT_GT(child, 0);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    {
        // The child keeps the file for this whole block, so waiting longer could not help; 100 ms
        // keeps the test short.
        auto opening = open(/*busy_timeout_ms=*/100);
        EXPECT_EQ(opening.status, PreferenceStoreStatus::in_use) << opening.message;
        EXPECT_FALSE(opening.persistent());
        EXPECT_NE(opening.message.find(file.string()), std::string::npos) << opening.message;
        EXPECT_NE(opening.message.find("another running game"), std::string::npos) << opening.message;
        ASSERT_NE(opening.store, nullptr);
        EXPECT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(opening.store.get()), nullptr);
        EXPECT_FALSE(opening.player_notice.empty()) << "the player is told this run cannot save";
        // The player sees the farm as it was saved, not a new game.
        EXPECT_EQ(opening.store->get_int("Owner"), child);
        opening.store->set_int("Gold", 5);  // goes nowhere near the other game's file
        EXPECT_TRUE(fs::exists(file));
        EXPECT_TRUE(set_aside_files().empty()) << "the other game's file is not moved";
    }

    // Ends the child's `read` loop. It has to come before `waitpid`, or parent and child would
    // wait for each other.
    close(release[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(ready[0]);

    auto after = open();
    EXPECT_EQ(after.status, PreferenceStoreStatus::opened) << after.message;
    EXPECT_EQ(after.store->get_int("Owner"), child);
    EXPECT_FALSE(after.store->has_key("Gold"));
}

TEST_F(PrefsSqliteTest, AWriteThatFailsWaitsAndReachesTheFileWithTheNextWrite) {
    {
        auto opening = open();
        ASSERT_EQ(opening.status, PreferenceStoreStatus::opened) << opening.message;
        auto& store = dynamic_cast<engine::SqlitePreferenceStore&>(*opening.store);
        // Written while there is still room, so the file holds 0 and the later 1 is a real change
        // that has to wait.
        store.set_int("Chicken_paddock", 0);
        store.set_page_limit(1);  // the disk is full: no page can be added
        std::vector<std::pair<std::string, int>> many;
        // 400 keys of 37 to 39 characters come to about 15,000 bytes, more than the free space in
        // the existing pages can take.
        for (int i = 0; i < 400; ++i) many.emplace_back("a_key_long_enough_to_need_new_pages_" + std::to_string(i), i);
        store.set_ints(many);
        store.set_int("Chicken_paddock", 1);
        EXPECT_TRUE(store.write_pending());
        EXPECT_EQ(store.get_int("Chicken_paddock"), 1) << "the run goes on with the value";
        EXPECT_FALSE(store.flush()) << "still full";

        store.set_page_limit(0);  // space was freed
        store.set_int("Gold", 7);  // any later write carries what waits
        EXPECT_FALSE(store.write_pending());
    }
    auto reopened = open();
    EXPECT_EQ(reopened.store->get_int("Chicken_paddock"), 1);
    EXPECT_EQ(reopened.store->get_int("a_key_long_enough_to_need_new_pages_399"), 399);
    EXPECT_EQ(reopened.store->get_int("Gold"), 7);
}

/// Makes `file` unwritable for this process: immutable where the file system allows it (which
/// binds root too), read-only by its mode otherwise. Returns an undo, or nothing when neither works.
std::function<void()> make_unwritable(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        int immutable = flags | FS_IMMUTABLE_FL;
        if (ioctl(fd, FS_IOC_SETFLAGS, &immutable) == 0) {
            ::close(fd);
            // The undo captures the path and the old flags by value, because it runs after this
            // function has returned. Restoring the saved flags keeps whichever others were set.
            return [file, flags] {
                int undo = ::open(file.c_str(), O_RDONLY);
                int restored = flags;
                ioctl(undo, FS_IOC_SETFLAGS, &restored);
                ::close(undo);
            };
        }
    }
    if (fd >= 0) ::close(fd);
    if (geteuid() == 0) return {};  // root writes through a read-only mode
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return [file] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); };
}

TEST_F(PrefsSqliteTest, AFileThatCannotBeWrittenShowsItsProgressAndSavesNothing) {
    {
        auto opening = open();
        opening.store->set_ints({{"Gold", 640}, {"Day", 5}});
    }
    std::function<void()> undo = make_unwritable(file);
    if (!undo) GTEST_SKIP() << "cannot make a file unwritable here";
    auto opening = open();
    EXPECT_EQ(opening.status, PreferenceStoreStatus::read_only) << opening.message;
    EXPECT_FALSE(opening.persistent());
    EXPECT_FALSE(opening.player_notice.empty());
    EXPECT_EQ(opening.store->get_int("Gold"), 640) << "the saved farm, not a new game";
    EXPECT_EQ(opening.store->get_int("Day"), 5);
    opening.store->set_int("Gold", 1);
    // Closed while the file is still unwritable, so a write made on closing would be refused too.
    opening.store.reset();
    // Also needed for `TearDown`, since an immutable file cannot be deleted. The checks above use
    // EXPECT, which does not return early and skip this.
    undo();
    EXPECT_EQ(open().store->get_int("Gold"), 640) << "the file was not touched";
}

// Batch n stores n * 20 + i under key i, so a store holding parts of two batches is easy to tell.
constexpr int kBatchKeys = 20;

// batch(3) holds k0 = 60 up to k19 = 79; dividing any of them by 20 gives 3 back.
std::vector<std::pair<std::string, int>> batch(int n) {
    std::vector<std::pair<std::string, int>> values;
    for (int i = 0; i < kBatchKeys; ++i) values.emplace_back("k" + std::to_string(i), n * kBatchKeys + i);
    return values;
}

/// Writes batches until killed, continuing after the last stored one, and reports each batch
/// number through `done` once `set_ints` has returned.
[[noreturn]] void write_batches_forever(const fs::path& folder, int done) {
    auto opening = engine::open_preference_store(folder);
    if (opening.status != PreferenceStoreStatus::opened) _exit(3);
    // An empty store gives 0 / 20 + 1 = 1; one holding batch 7 has k0 = 140 and goes on with 8.
    // Batch numbers therefore keep rising from round to round.
    for (int n = opening.store->get_int("k0", 0) / kBatchKeys + 1;; ++n) {
        opening.store->set_ints(batch(n));
        if (write(done, &n, sizeof n) != sizeof n) _exit(4);
    }
}

TEST_F(PrefsSqliteTest, AKillInTheMiddleOfABatchLeavesAllOfItOrNoneOfIt) {
    engine::Random random(20240611);
    int last_seen = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            write_batches_forever(folder, done[1]);
        }
        // Only the child may hold the write end now, so the draining loop below meets end of file
        // once it is dead.
        close(done[1]);

        // Wait for the first batch, so the kill always lands among writes, then kill at a random moment.
        int first = 0;
        ASSERT_EQ(read(done[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        usleep(static_cast<useconds_t>(random.range(0, 4001)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

        std::string reports;
        char buffer[4096];
        // Reports written before the kill stay in the pipe and are collected here. The last whole
        // int is the newest: 12 bytes carrying 2, 3 and 4 give 4, and with no bytes `first`
        // stands.
        for (ssize_t n; (n = read(done[0], buffer, sizeof buffer)) > 0;)
            reports.append(buffer, static_cast<std::size_t>(n));
        close(done[0]);
        int committed = first;
        if (reports.size() >= sizeof committed)
            std::memcpy(&committed, reports.data() + reports.size() - sizeof committed, sizeof committed);

        auto opening = open();
        ASSERT_EQ(opening.status, PreferenceStoreStatus::opened) << opening.message;
        const int n = opening.store->get_int("k0") / kBatchKeys;
        // One more than reported is legitimate: the kill can fall after `set_ints` has stored the
        // batch but before its number is written to the pipe.
        EXPECT_TRUE(n == committed || n == committed + 1)
            << "store holds batch " << n << ", last batch reported written " << committed;
        const auto values = batch(n);
        const std::map<std::string, int> expected(values.begin(), values.end());
        ASSERT_EQ(opening.store->all(), expected) << "every key from the same batch";
        // Strictly greater, because the round waited for at least one new batch before killing; an
        // equal number would mean a reported batch was lost.
        EXPECT_GT(n, last_seen);
        last_seen = n;
    }
}

}  // namespace
