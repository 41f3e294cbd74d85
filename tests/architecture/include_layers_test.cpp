// The folders' layer order, held against the #include lines of the source tree.
//
// Every folder of the program sits on a layer, and docs/architecture.md draws the same map (the
// check reads it). A file may include files of its own folder, of any lower layer, and of another
// folder of its own layer as long as that folder does not include it back. Outside game/, only
// app/ and content/ include the game controller. The check fails on any include that breaks one of
// these rules, naming the file, the include and the rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The layer of each folder, lowest first. A folder that does not exist yet (core/ before its
/// first file) is simply not scanned.
const std::map<std::string, int> kLayerOf = {
    {"platform", 0},                                                    //
    {"core", 1},     {"save", 1},                                       //
    {"herd", 2},     {"merge", 2},     {"input", 2},     {"audio", 2},  //
    {"scenery", 2},  {"services", 2},  {"path_test", 2},                //
    {"ui", 3},       {"tutorials", 3},                                  //
    {"game", 4},                                                        //
    {"content", 5},                                                     //
    {"app", 6},
};

/// The controller that drives a day, and the folders outside game/ that may include it.
const std::string kController = "game/game_controller.h";
const std::set<std::string> kControllerUsers = {"game", "content", "app"};

/// One include line: the including file and the included one, both from the source root.
struct Include {
    std::string file;
    std::string target;
    auto operator<=>(const Include&) const = default;
};

std::string folder_of(const std::string& path) {
    return path.substr(0, path.find('/'));
}

const std::string kUpwards = "includes a folder of a higher layer";
const std::string kBothWays = "its folder and the included one share a layer and include each other";
const std::string kNotForThem = "outside game/, only content/ and app/ include the game controller";

/// The includes that break the order, each with the rule it breaks. Includes of files outside
/// the mapped folders (libraries) and within one folder are never breaches.
std::map<Include, std::string> breaches(const std::vector<Include>& includes) {
    std::set<std::pair<std::string, std::string>> folder_pairs;
    for (const auto& inc : includes) folder_pairs.insert({folder_of(inc.file), folder_of(inc.target)});

    std::map<Include, std::string> found;
    for (const auto& inc : includes) {
        const std::string from = folder_of(inc.file), to = folder_of(inc.target);
        const auto from_layer = kLayerOf.find(from), to_layer = kLayerOf.find(to);
        if (from_layer == kLayerOf.end() || to_layer == kLayerOf.end() || from == to) continue;
        if (inc.target == kController && !kControllerUsers.contains(from))
            found[inc] = kNotForThem;
        else if (to_layer->second > from_layer->second)
            found[inc] = kUpwards;
        else if (to_layer->second == from_layer->second && folder_pairs.contains({to, from}))
            found[inc] = kBothWays;
    }
    return found;
}

/// Every quoted #include of the .h, .cpp and .inc files under the mapped folders of `root`.
std::vector<Include> read_includes(const fs::path& root) {
    static const std::regex kIncludeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    for (const auto& [folder, layer] : kLayerOf) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            std::ifstream in(entry.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);)
                if (std::regex_search(line, m, kIncludeLine)) includes.push_back({file, m[1].str()});
        }
    }
    return includes;
}

const fs::path kRoot = PASTURINE_SOURCE_DIR;

TEST(IncludeLayers, EveryFolderOfTheProgramHasALayer) {
    std::istringstream folders(PASTURINE_GAME_FOLDERS);
    std::vector<std::string> all = {"platform", "content", "app"};
    for (std::string f; folders >> f;) all.push_back(f);
    for (const auto& f : all)
        EXPECT_TRUE(kLayerOf.contains(f))
            << f << "/ has no layer: give it one here and in docs/architecture.md";
}

TEST(IncludeLayers, NoIncludeBreaksTheOrder) {
    for (const auto& [inc, rule] : breaches(read_includes(kRoot)))
        ADD_FAILURE() << inc.file << " includes " << inc.target << ": " << rule;
}

/// The layers the architecture page's map draws, lowest first: the fenced block under "## The
/// map", one layer a line, highest first, each line starting with its folders ("ui/  tutorials/");
/// an indented line of folders goes on with the layer above it.
std::vector<std::set<std::string>> layers_on_the_page(const fs::path& page) {
    std::ifstream in(page);
    std::vector<std::set<std::string>> layers;
    bool in_section = false, in_block = false;
    static const std::regex kFolder(R"(^([a-z_]+)/\s*)");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) in_section = line == "## The map";
        if (!in_section) continue;
        if (line.starts_with("```")) {
            if (in_block) break;
            in_block = true;
            continue;
        }
        if (!in_block) continue;
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        const bool goes_on = start > 0;
        std::set<std::string> folders;
        std::smatch m;
        for (std::string rest = line.substr(start); std::regex_search(rest, m, kFolder); rest = m.suffix())
            folders.insert(m[1].str());
        if (folders.empty()) continue;
        if (goes_on && !layers.empty())
            layers.front().insert(folders.begin(), folders.end());
        else
            layers.insert(layers.begin(), folders);
    }
    return layers;
}

TEST(IncludeLayers, TheArchitecturePageDrawsTheSameMap) {
    std::vector<std::set<std::string>> checked;
    for (const auto& [folder, layer] : kLayerOf) {
        if (checked.size() <= static_cast<std::size_t>(layer)) checked.resize(layer + 1);
        checked[layer].insert(folder);
    }
    EXPECT_EQ(layers_on_the_page(kRoot / "docs" / "architecture.md"), checked)
        << "docs/architecture.md's map and this check's layers differ: change both together";
}

// The rules themselves, on a few made-up includes: a check that let a breach through would pass
// the tree's check above without a word.
TEST(IncludeLayers, TheRulesCatchEachKindOfBreach) {
    const std::vector<Include> includes = {
        {"herd/a.cpp", "ui/b.h"},                      // upwards
        {"ui/b.cpp", "platform/scene.h"},              // downwards
        {"merge/c.cpp", "audio/d.h"},                  // one way within a layer
        {"ui/e.cpp", "tutorials/f.h"},                 // both ways within a layer
        {"tutorials/f.cpp", "ui/e.h"},                 //
        {"ui/g.cpp", "game/game_controller.h"},        // the controller (upwards too)
        {"platform/h.cpp", "game/game_controller.h"},  //
        {"content/i.cpp", "game/game_controller.h"},   // allowed
        {"app/j.cpp", "game/game_controller.h"},       //
        {"game/k.cpp", "game/game_controller.h"},      // one folder
        {"herd/l.cpp", "glm/glm.hpp"},                 // a library
        {"bench/m.cpp", "game/game_controller.h"},     // not a mapped folder
    };
    const std::map<Include, std::string> expected = {
        {includes[0], kUpwards},    {includes[3], kBothWays},   {includes[4], kBothWays},
        {includes[5], kNotForThem}, {includes[6], kNotForThem},
    };
    EXPECT_EQ(breaches(includes), expected);
}

}  // namespace
