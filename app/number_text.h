// Reading a number the scenario scripts wrote: the whole token, in the C locale's notation,
// the same on every compiler and standard library the game is built with.
#pragma once

#include <string_view>

namespace app {

enum class NumberText {
    number,        ///< the whole text is a number that a double holds
    not_a_number,  ///< anything else: a word, a trailing character, a NaN, nothing at all
    out_of_range,  ///< a number too large for a double, or so small that it becomes zero
};

/// Reads `text` as a decimal number: an optional minus sign, then digits with an optional point
/// and exponent, or "inf", "infinity" (either case); no blanks, plus sign or hexadecimal.
/// Sets `out` only for a number. Uses std::from_chars where the standard library has it for
/// double, and `read_number_c_library` otherwise.
NumberText read_number(std::string_view text, double& out);

/// The same reading done with the C library's `strtod_l` in the C locale, refusing what
/// std::from_chars refuses and telling out-of-range numbers as it does.
NumberText read_number_c_library(std::string_view text, double& out);

}  // namespace app
