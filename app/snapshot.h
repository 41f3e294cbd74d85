// The state snapshot: a JSON picture of the running game that scenario scripts check and dump.
// Its fields are listed in docs/snapshot.md.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace app {

/// Everything a scenario may check about the scene, as JSON. Its text is valid UTF-8 (see
/// `engine::json::valid_utf8`): names and log lines read from files may hold any bytes.
nlohmann::json snapshot(const engine::Scene& scene);

/// The value at a dotted path ("paddocks.Chicken.inside", "animals.0.state"), if there is one.
std::optional<nlohmann::json> lookup(const nlohmann::json& root, const std::string& path);

}  // namespace app
