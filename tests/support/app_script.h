// The scripts that the tests of the real program play (tests/app/scripts), read with the farm each
// one starts from. A script's first comment lines say how it is played, so that the test and
// scripts/record-snapshots (which dumps the state after each line of them) play it alike:
//   # seed: N                 the run's --seed
//   # store: KEY=VALUE ...    the saved values the data folder holds before the run
//   # data: FOLDER            a folder beside the script whose files the data folder holds too
//   # after: NAME             played on the data folder the script NAME left (not read here)
//   # env: NAME=VALUE ...     the setting its snapshots are recorded in, of those the test plays
//                             it in (not read here: the test sets its own)
// Use: `auto s = testing_support::app_script("kill_night");` then `s.file`, `s.seed`, `s.store`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct AppScript {
    std::filesystem::path file;                       ///< the script to pass to --script
    std::string seed;                                 ///< its seed, as the command line spells it
    std::vector<std::pair<std::string, int>> store;   ///< the saved values to seed, in their order
    std::filesystem::path data;                       ///< files to put in the data folder; empty: none
};

/// Reads the head of tests/app/scripts/NAME.pst. A head line that cannot be read fails the test
/// that asked (and leaves its field empty), so that a typo in a script does not quietly change
/// the farm a test starts from.
inline AppScript app_script(const std::string& name) {
    AppScript s;
    const std::filesystem::path folder = PASTURINE_APP_SCRIPT_DIR;
    s.file = folder / (name + ".pst");
    std::ifstream in(s.file);
    if (!in) ADD_FAILURE() << "cannot read " << s.file;
    std::string line;
    while (std::getline(in, line) && line.rfind("# ", 0) == 0) {
        std::istringstream words(line.substr(2));
        std::string key;
        words >> key;
        if (key == "seed:") {
            words >> s.seed;
        } else if (key == "data:") {
            std::string sub;
            words >> sub;
            s.data = folder / sub;
            if (!std::filesystem::is_directory(s.data)) ADD_FAILURE() << s.file << ": no folder " << s.data;
        } else if (key == "store:") {
            for (std::string pair; words >> pair;) {
                auto eq = pair.find('=');
                std::size_t used = 0;
                int value = 0;
                try {
                    if (eq != std::string::npos && eq > 0) value = std::stoi(pair.substr(eq + 1), &used);
                } catch (const std::exception&) {
                    used = 0;
                }
                if (used == 0 || eq + 1 + used != pair.size())
                    ADD_FAILURE() << s.file << ": cannot read the stored value " << pair;
                else
                    s.store.emplace_back(pair.substr(0, eq), value);
            }
        }
    }
    if (s.seed.empty()) ADD_FAILURE() << s.file << " names no seed";
    return s;
}

/// Copies the script's data files into `data` (which must exist).
inline void put_data_files(const AppScript& s, const std::filesystem::path& data) {
    if (s.data.empty()) return;
    for (const auto& entry : std::filesystem::directory_iterator(s.data))
        std::filesystem::copy_file(entry.path(), data / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testing_support
