#pragma once

// Initialises the application, runs the start-up dialogs, creates the windows and runs the
// message loop until the main window closes. Returns the program's exit status.
int RunProgram(int argc, char **argv);
