// Files: choosing and preparing the data folder, whole-file reads, and replacing a file atomically.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder;
};

/// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    const fs::path file = folder / "SavedObjects";
    const std::string binary("a\0b\r\n\xff", 6);
    engine::write_file_atomic(file, "a much longer first version of the file");
    engine::write_file_atomic(file, binary);
    EXPECT_EQ(engine::read_file(file), binary) << "nothing of the first version is left";
    engine::write_file_atomic(file, "");
    EXPECT_EQ(engine::read_file(file), "");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FilesTest, FailuresNameThePathAndLeaveNothingBehind) {
    const fs::path missing = folder / "no-such-folder" / "file";
    try {
        engine::write_file_atomic(missing, "x");
        FAIL() << "writing into a missing folder succeeded";
    } catch (const engine::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(entries(), 0u);

    EXPECT_THROW(engine::read_file(folder / "absent"), engine::FileError);
    EXPECT_THROW(engine::read_file(folder), engine::FileError) << "a folder is not a file";
    EXPECT_FALSE(engine::file_exists(folder / "absent"));
    EXPECT_FALSE(engine::file_exists(folder));
    engine::write_file_atomic(folder / "present", "x");
    EXPECT_TRUE(engine::file_exists(folder / "present"));
}

/// What is waiting in a pipe, read without blocking.
std::string drain(int fd) {
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

TEST_F(FilesTest, APipeIsWrittenInPlaceAndStaysAPipe) {
    // What a rename would do to a device or a pipe (/dev/null, say): put a regular file there.
    const fs::path pipe = folder / "snapshot.pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The reading end is open first, so the write neither blocks nor fails; the bytes wait in the pipe.
    int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    engine::write_file_atomic(pipe, "{\"gold\": 75}\n");
    EXPECT_EQ(drain(reader), "{\"gold\": 75}\n");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_EQ(entries(), 1u) << "no temporary file is left beside it";

    // A link to the pipe leads to the pipe, which is written, and the link stays.
    const fs::path link = folder / "snapshot.json";
    fs::create_symlink(pipe, link);
    engine::write_file_atomic(link, "again");
    EXPECT_EQ(drain(reader), "again");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    close(reader);

    // A folder is neither replaced nor written into.
    fs::create_directory(folder / "taken");
    EXPECT_THROW(engine::write_file_atomic(folder / "taken", "x"), engine::FileError);
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    EXPECT_TRUE(fs::is_empty(folder / "taken"));
}

TEST_F(FilesTest, DataFolderIsCreatedOrReportedWithoutExiting) {
    auto made = engine::prepare_data_folders(folder / "a" / "b");
    ASSERT_TRUE(made.ok()) << made.error;
    EXPECT_TRUE(fs::is_directory(folder / "a" / "b"));
    EXPECT_TRUE(made.folders.data.is_absolute());
    EXPECT_EQ(entries(), 1u) << "the write test leaves nothing behind";

    engine::write_file_atomic(folder / "taken", "a file, not a folder");
    auto refused = engine::prepare_data_folders(folder / "taken" / "data");
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find((folder / "taken" / "data").string()), std::string::npos) << refused.error;
}

TEST(DataFolderDefault, FollowsTheDesktopsPlaceForApplicationData) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(engine::default_data_folder(), fs::path("/data/home/pasturine"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(engine::default_data_folder(), fs::path("/home/player/.local/share/pasturine"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(engine::default_data_folder(), std::nullopt);
        auto result = engine::prepare_data_folders(std::nullopt);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("--data-dir"), std::string::npos) << result.error;
    }
    {
        // A folder name that is given but empty is not the same as none given.
        ScopedEnv home("HOME", "/home/player");
        auto result = engine::prepare_data_folders(fs::path());
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("empty"), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find("HOME"), std::string::npos) << result.error;
    }
}

}  // namespace
