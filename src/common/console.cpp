#include "common/console.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

void reportLine(const std::string& line) {
    std::cout << line << std::endl;
}

void exitAfterFatalError() {
    // Without a terminal (CI, tests, a desktop launcher) nobody could press a key: never wait.
    if (isatty(STDIN_FILENO)) {
        std::cout << "Press Enter to continue..." << std::endl;
        std::string ignored;
        std::getline(std::cin, ignored);
    }
    // Nothing is released on the way out: a model may still be read on another thread, which
    // the run-time's clean-up at exit would pull the ground from under.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(1);
}

void fatalError(const std::string& line) {
    reportLine(line);
    exitAfterFatalError();
}
