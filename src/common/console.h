#pragma once

#include <string>

// Failures are reported on standard output, one flushed line each. A fatal start-up failure
// then waits for the player to read it (only when someone is at a terminal, and never on
// Windows) and exits with 1.

/// Writes `line`, a newline, and flushes standard output.
void reportLine(const std::string& line);

/// Waits for Enter when standard input is a terminal (never on Windows), then ends the process
/// with status 1.
[[noreturn]] void exitAfterFatalError();

/// `reportLine(line)` followed by `exitAfterFatalError()`.
[[noreturn]] void fatalError(const std::string& line);
