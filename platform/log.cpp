/*
 * Collects developer lines in one process-wide bounded queue: write and warn both end in keep,
 * which drops the oldest lines.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Log& Log::instance() {
    static Log log;
    return log;
}

// A lowered capacity takes effect here, at the next line; with capacity 0 even the new line goes.
void Log::keep(std::string line) {
    lines_.push_back(std::move(line));
    while (lines_.size() > capacity_) lines_.pop_front();
}

void Log::write(std::string_view line) {
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    keep(std::string(line));
}

void Log::warn(std::string_view line) {
    std::fprintf(stderr, "pasturine: %.*s\n", static_cast<int>(line.size()), line.data());
    keep(std::string(line));
}

std::vector<std::string> Log::last(std::size_t count) const {
    // The clamp keeps the start iterator inside the queue: asking for 10 of 3 lines returns all 3.
    std::size_t n = std::min(count, lines_.size());
    return {lines_.end() - static_cast<std::ptrdiff_t>(n), lines_.end()};
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::size_t Log::count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
