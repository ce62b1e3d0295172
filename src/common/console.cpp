#include "common/console.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

void reportLine(const std::string& line) {
    std::cout << line << std::endl;
}

namespace {

// Whether someone may be at a terminal to read the line and press Enter.
bool playerAtTerminal() {
#ifdef _WIN32
    // The Windows game has no console of its own, and Windows counts NUL (`< NUL`) as a
    // terminal too: it never waits there.
    return false;
#else
    // Without a terminal (CI, tests, a desktop launcher) nobody could press a key: never wait.
    return isatty(STDIN_FILENO);
#endif
}

}  // namespace

void exitAfterFatalError() {
    if (playerAtTerminal()) {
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
