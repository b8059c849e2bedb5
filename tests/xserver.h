#pragma once
// The real X server that the desktop tests run in: its own Xvfb on a free display with openbox
// managing its windows, started before the application and ended after it.
#include <initializer_list>
#include <string>

// The programs among `programs` that are not on the PATH, separated by commas; empty when all are.
std::string MissingPrograms(std::initializer_list<const char *> programs);

// The programs the server needs: where one is missing, the desktop tests skip themselves, naming it.
inline std::string MissingServerPrograms() { return MissingPrograms({"Xvfb", "openbox", "xprop"}); }

// Empty when the server and its window manager run; otherwise what went wrong in starting them,
// which fails the desktop tests, since the programs are installed.
std::string XServerFailure();
// How the server and its window manager are now and what they have said: for the message of a
// desktop test that waited in vain for a window.
std::string XServerReport();
