// What the tests of recorded sessions compare: two snapshots of the farm, and the frames two
// recordings hold. A drawn run has more than a headless one (the art's texts, the lamps, the
// sound), none of it part of the farm, so those are left out of the comparison.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace testing_support {

inline nlohmann::json read_json(const std::filesystem::path& file) {
    try {
        return nlohmann::json::parse(engine::read_file(file));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot read " << file << ": " << e.what();
        return {};
    }
}

/// Expects the same farm in both snapshots: every field but the log and what only the art or
/// the sound make, and every interface element that both have.
inline void expect_same_farm(const nlohmann::json& a, const nlohmann::json& b) {
    ASSERT_TRUE(a.is_object() && b.is_object());
    for (const auto& [key, value] : a.items()) {
        if (key == "log" || key == "audio" || key == "sun" || key == "ui") continue;
        EXPECT_EQ(value, b.value(key, nlohmann::json())) << "the snapshots differ in " << key;
    }
    for (const auto& [name, element] : a["ui"].items())
        if (b["ui"].contains(name)) {
            EXPECT_EQ(element, b["ui"][name]) << "the interface differs in " << name;
        }
    EXPECT_FALSE(a["animals"].empty());
}

/// The lines of a recording that play (no comments, no start), up to and with its last step.
inline std::vector<std::string> played_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::size_t last_step = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("start ", 0) == 0 || line.rfind("recording ", 0) == 0)
            continue;
        lines.push_back(line);
        if (line.rfind("step ", 0) == 0) last_step = lines.size();
    }
    lines.resize(last_step);
    return lines;
}

/// How many frames a recording holds.
inline std::size_t recorded_frames(const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : played_lines(text)) n += line.rfind("step ", 0) == 0;
    return n;
}

}  // namespace testing_support
