// The game's program run as a separate process, for tests of its command line and of what it
// leaves on disk. A run starts in a folder the test made, and its output goes to files there:
// nothing it writes lands outside that folder unless the test names another path.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

extern char** environ;

namespace testing_support {

/// A fresh folder under the test run's temporary folder, removed with everything in it.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool ok() const { return !path_.empty(); }

  private:
    std::filesystem::path path_;
};

/// Starts the program with `args` (the program itself not included) in `folder`, its standard
/// output and error going to "stdout" and "stderr" there. Returns its process id, or -1.
inline pid_t start_program(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    std::string program = PASTURINE_BINARY;
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (folder / "stdout").string(), err = (folder / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

/// How a run of the program ended.
struct ProgramRun {
    int status = -1;     ///< exit status; -1 when it did not exit by itself
    std::string errors;  ///< what it printed on stderr
};

/// Runs the program to its end (see `start_program`).
inline ProgramRun run_program(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    ProgramRun run;
    pid_t pid = start_program(args, folder);
    if (pid < 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    try {
        run.errors = engine::read_file(folder / "stderr");
    } catch (const engine::FileError&) {
    }
    return run;
}

}  // namespace testing_support
