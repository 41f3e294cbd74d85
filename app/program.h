// The program: reads the command line, prepares the data folder and the preference store, and
// runs the game headless, in a window, or for one offscreen picture.
#pragma once

namespace app {

/// Runs the program; returns its exit status.
int run_program(int argc, char** argv);

}  // namespace app
