/*
 * Runs one table of texts through two number readers and holds both to the same verdict and the
 * same value. Each row gives a text, the expected kind of result and, for numbers, the exact
 * double. A reader writes its output only when the text is a number, which is checked by filling
 * the outputs beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/number_text.h"



namespace {

using app::NumberText;

// The browser build reads the scripts' numbers with the C library's reader; the desktop with
// the standard library's. Both must read every script alike, so each case runs through both.
TEST(NumberText, BothReadersAgreeOnEveryKindOfToken) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // A string with its own length, so the last row can hold a zero byte: its three characters
        // are "1", the zero byte and "2", and a reader that stopped at the zero would wrongly
        // accept 1.
        std::string text;
        // Form is judged before range: "1e999" is out of range, but "1e999x" is not a number. A
        // value too small to hold, such as "1e-999", is also out of range, while "0e-999" is
        // exactly zero.
        NumberText read;
        double value;  ///< for numbers only
    } cases[] = {
        {"0", NumberText::number, 0.},
        {"-40", NumberText::number, -40.},
        {"0.25", NumberText::number, 0.25},
        {".5", NumberText::number, 0.5},
        {"-.5", NumberText::number, -0.5},
        {"3.", NumberText::number, 3.},
        {"1e7", NumberText::number, 1e7},
        {"2.5E-3", NumberText::number, 2.5e-3},
        {"1e+5", NumberText::number, 1e5},
        {"007", NumberText::number, 7.},
        {"-0", NumberText::number, -0.},
        {"0e-999", NumberText::number, 0.},
        {"4e-320", NumberText::number, 4e-320},  // subnormal, still a number
        {"inf", NumberText::number, inf},
        {"-Infinity", NumberText::number, -inf},
        {"1e999", NumberText::out_of_range, 0.},
        {"-1e999", NumberText::out_of_range, 0.},
        {"1e-999", NumberText::out_of_range, 0.},
        {"nan", NumberText::not_a_number, 0.},
        {"-NaN", NumberText::not_a_number, 0.},
        {"nan(7)", NumberText::not_a_number, 0.},
        {"", NumberText::not_a_number, 0.},
        {"-", NumberText::not_a_number, 0.},
        {".", NumberText::not_a_number, 0.},
        {"+1", NumberText::not_a_number, 0.},
        {" 1", NumberText::not_a_number, 0.},
        {"1 ", NumberText::not_a_number, 0.},
        {"- 1", NumberText::not_a_number, 0.},
        {"--1", NumberText::not_a_number, 0.},
        {"1,5", NumberText::not_a_number, 0.},
        {"1e", NumberText::not_a_number, 0.},
        {"1e999x", NumberText::not_a_number, 0.},
        {"0x10", NumberText::not_a_number, 0.},
        {"-0X1p3", NumberText::not_a_number, 0.},
        {"infinit", NumberText::not_a_number, 0.},
        {"ten", NumberText::not_a_number, 0.},
        {std::string("1\0" "2", 3), NumberText::not_a_number, 0.},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // No row expects -1, so finding it afterwards proves the reader left its output alone.
        double standard = -1., c_library = -1.;
        EXPECT_EQ(app::read_number(c.text, standard), c.read);
        EXPECT_EQ(app::read_number_c_library(c.text, c_library), c.read);
        if (c.read == NumberText::number) {
            EXPECT_EQ(standard, c.value);
            EXPECT_EQ(c_library, c.value);
            // Equality cannot tell -0 from 0, so the sign is compared separately for the "-0" row.
            EXPECT_EQ(std::signbit(standard), std::signbit(c.value));
            EXPECT_EQ(std::signbit(c_library), std::signbit(c.value));
        } else {
            EXPECT_EQ(standard, -1.) << "left as it was";
            EXPECT_EQ(c_library, -1.) << "left as it was";
        }
    }
}

}  // namespace
