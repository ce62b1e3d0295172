#pragma once

/// The whole game: reads the settings, opens the window, runs the frame loop until the window
/// is closed, and returns the process exit status (0). Fatal start-up failures exit with 1.
int runKelvarn();
