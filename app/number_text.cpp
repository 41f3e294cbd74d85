#include "app/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <new>
#include <string>

namespace app {

namespace {

locale_t c_locale() {
    // Making the C locale fails only when memory runs out.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (!c) throw std::bad_alloc();
    return c;
}

bool starts_a_number(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

}  // namespace

NumberText read_number_c_library(std::string_view text, double& out) {
    // strtod also takes leading blanks, a plus sign and hexadecimal numbers: from_chars stops
    // before each of them, so none of them can begin a whole-token number.
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size() || !starts_a_number(text[start])) return NumberText::not_a_number;
    if (text[start] == '0' && start + 1 < text.size() && (text[start + 1] == 'x' || text[start + 1] == 'X'))
        return NumberText::not_a_number;
    const std::string copy(text);  // strtod reads up to a terminating zero
    char* end = nullptr;
    errno = 0;
    double d = strtod_l(copy.c_str(), &end, c_locale());
    bool range_error = errno == ERANGE;
    if (end != copy.c_str() + copy.size() || std::isnan(d)) return NumberText::not_a_number;
    // strtod reports subnormal results as range errors too; from_chars keeps them as numbers
    // and refuses only the infinities and the zeros that stand for something else.
    if (range_error && (d == 0. || std::isinf(d))) return NumberText::out_of_range;
    out = d;
    return NumberText::number;
}

NumberText read_number(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
    double d = 0.;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ptr != text.data() + text.size()) return NumberText::not_a_number;
    if (r.ec == std::errc::result_out_of_range) return NumberText::out_of_range;
    if (r.ec != std::errc() || std::isnan(d)) return NumberText::not_a_number;
    out = d;
    return NumberText::number;
#else
    return read_number_c_library(text, out);
#endif
}

}  // namespace app
