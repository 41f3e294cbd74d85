// A data folder that refuses writes is read-only rather than an error, and a run's own copy of a
// folder's files takes the files asked for, reaches nothing of the original, and goes with its object.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/services/local_analytics.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

/// Switches the read-only fault on for one scope.
struct ReadOnlyFolders {
    ReadOnlyFolders() { engine::pretend_folders_read_only(true); }
    ~ReadOnlyFolders() { engine::pretend_folders_read_only(false); }
};

}  // namespace

TEST(ReadOnlyDataFolder, IsReportedAsReadOnlyAndLeftAsItIs) {
    testing_support::TempFolder folder("pasturine-read-only");
    ASSERT_TRUE(folder.ok());
    engine::DataFolderResult result;
    {
        ReadOnlyFolders fault;
        result = engine::prepare_data_folders(folder.path());
    }
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_NE(result.read_only.find(folder.path().string()), std::string::npos) << result.read_only;
    EXPECT_TRUE(fs::is_empty(folder.path()));

    // One that does not exist is still created, and one that cannot be is still an error.
    EXPECT_TRUE(engine::prepare_data_folders(folder.path() / "new").read_only.empty());
    engine::write_file_atomic(folder.path() / "taken", "a file, not a folder");
    auto refused = engine::prepare_data_folders(folder.path() / "taken" / "data");
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.read_only.empty());
}

TEST(FolderCopy, HoldsTheWantedFilesAloneAndGoesWithItsObject) {
    testing_support::TempFolder folder("pasturine-folder-copy");
    ASSERT_TRUE(folder.ok());
    const fs::path& from = folder.path();
    engine::write_file_atomic(from / "SavedObjects", "board");
    engine::write_file_atomic(from / "other", "not wanted");
    fs::create_directory(from / "SavedObjects.folder");  // not a file: left out
    fs::path kept;
    {
        engine::FolderCopy copy(from, [](const std::string& name) { return name.rfind("SavedObjects", 0) == 0; });
        kept = copy.path();
        EXPECT_TRUE(copy.missed().empty()) << copy.missed();
        ASSERT_FALSE(kept.empty());
        EXPECT_NE(kept.parent_path(), from);
        EXPECT_EQ(engine::read_file(kept / "SavedObjects"), "board");
        EXPECT_FALSE(fs::exists(kept / "other"));
        EXPECT_FALSE(fs::exists(kept / "SavedObjects.folder"));
        engine::write_file_atomic(kept / "SavedObjects", "changed in the copy");
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_EQ(engine::read_file(from / "SavedObjects"), "board");
}

TEST(LocalAnalyticsThatMayNotWrite, ReadsTheRecordAndLeavesEvenADamagedFileAsItIs) {
    testing_support::TempFolder folder("pasturine-analytics-read-only");
    ASSERT_TRUE(folder.ok());
    const fs::path file = folder.path() / engine::LocalAnalytics::kFileName;
    struct Case {
        const char* what;
        std::string text;
        std::int64_t starts;
    } cases[] = {
        {"a record", R"({"starts": 4, "first_start": "a", "last_start": "b"})", 4},
        {"a damaged file", "not a record", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::write_file_atomic(file, c.text);
        engine::LocalAnalytics analytics(folder.path(), {}, /*may_write=*/false);
        analytics.initialise();
        EXPECT_FALSE(analytics.recorded());
        EXPECT_EQ(analytics.record().starts, c.starts);
        EXPECT_EQ(engine::read_file(file), c.text);
        int entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path())) ++entries;
        EXPECT_EQ(entries, 1) << "nothing is set aside";
    }
}
