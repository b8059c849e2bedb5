#pragma once
// The real X server that the desktop tests run in: its own Xvfb on a free display with openbox
// managing its windows, started before the application and ended after it.

// Whether the server and its window manager run; when not (Xvfb or openbox is not installed),
// the desktop tests skip themselves.
bool XServerRunning();
