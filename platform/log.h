// The developer log: lines for whoever runs the game from a terminal, kept in a ring buffer
// that tests and the state snapshot read. Never shown to the player.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    static Log& instance();

    /// Appends a developer line (also to stderr while echoing is on).
    void write(std::string_view line);
    /// A warning or error meant for the person running the game; always printed.
    void warn(std::string_view line);

    /// The last `count` lines, oldest first.
    std::vector<std::string> last(std::size_t count) const;
    /// Whether any kept line equals `line`.
    bool contains(std::string_view line) const;
    /// How many kept lines equal `line`.
    std::size_t count(std::string_view line) const;
    void clear() { lines_.clear(); }

    void set_echo(bool on) { echo_ = on; }
    void set_capacity(std::size_t capacity) { capacity_ = capacity; }

private:
    void keep(std::string line);

    std::deque<std::string> lines_;
    std::size_t capacity_ = 512;
    bool echo_ = false;
};

/// Shorthand for a developer log line.
inline void log_line(std::string_view line) { Log::instance().write(line); }

}  // namespace engine
