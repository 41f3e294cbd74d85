/*
 * Turns the state of the path test into three lines of text. The agent and animal lines are
 * recounted at every late update, but the paths line changes only when `ShowPaths` runs, so call
 * that after `ai->path` is filled.
 */
#include "path_test/path_test_report.h"

#include <array>
#include <string>

#include "path_test/ai_control.h"
#include "path_test/animal.h"

namespace farm {

namespace {
/// The state names shown, by `Animal::State`.
constexpr std::array<const char*, 8> kStateNames = {"start", "stay",     "walk",        "rotate",
                                                    "run",   "runToEat", "rotateToEat", "eating"};
/// An agent slower than this stands.
constexpr float kMoving = 0.1f;
}  // namespace

void PathTestReport::ShowPaths() {
    if (!ai || !paths) return;
    int complete = 0, partial = 0;
    for (const engine::NavPath& p : ai->path) {
        complete += p.status == engine::NavPathStatus::Complete;
        partial += p.status == engine::NavPathStatus::Partial;
    }
    // A path neither complete nor partial shows only in the total: "3 of 5 paths complete, 1
    // partial" leaves one such path.
    std::string text = std::to_string(complete) + " of " + std::to_string(ai->path.size()) + " paths complete";
    if (partial) text += ", " + std::to_string(partial) + " partial";
    paths->text = text;
}

void PathTestReport::on_late_update() {
    if (agents) {
        int moving = 0;
        // An empty reference counts as standing, yet stays in the total.
        for (const auto& a : walkers) moving += a && glm::length(a->velocity()) > kMoving;
        agents->text = std::to_string(moving) + " of " + std::to_string(walkers.size()) + " agents moving";
    }
    if (animals) {
        // Indexed by the state's number, so `kStateNames` must match the enum's order and length.
        std::array<int, kStateNames.size()> count{};
        for (const auto& a : herd)
            if (a) ++count[static_cast<std::size_t>(a->state)];
        std::string text = "animals:";
        for (std::size_t i = 0; i < count.size(); ++i)
            if (count[i]) text += " " + std::to_string(count[i]) + " " + kStateNames[i];
        animals->text = text;
    }
}

}  // namespace farm
