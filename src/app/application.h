#pragma once

#include <string>
#include <vector>

/// The whole game: reads the command line (`arguments`, after the program's name) and the
/// settings, opens the window, runs the frame loop until the window is closed, and returns the
/// process exit status: 0, or 2 for an argument it does not know. `--help` and `--version` print
/// and return 0 without a window. Fatal start-up failures exit with 1.
int runKelvarn(const std::vector<std::string>& arguments = {});
