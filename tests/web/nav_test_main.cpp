// The browser build's navigation tests, run under Node by web/nav-test.mjs.
//
//     node nav_web_tests.js [gtest flags] [--answers=FILE]
//
// FILE holds what the desktop build answers on the farm's kept mesh (tools/nav_answers writes
// it); without it the tests on the farm's mesh are skipped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/nav_farm_answers.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--answers=", 10) == 0) nav_answers::answers_file() = argv[i] + 10;
    return RUN_ALL_TESTS();
}
