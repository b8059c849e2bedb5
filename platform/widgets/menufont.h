#pragma once
// Menus in the windows' font. A menu pops up as a window of its own, which takes the application's
// font (the desktop's, larger than the one the windows were laid out with) rather than the font of
// the window it belongs to; the menu bar above it and the controls beside it keep the window's.

// Every menu from now on, the pop-ups of the menu bars and the fields' own context menus among
// them, takes the windows' font (platform/gui/windowfont.h).
void UseWindowFontInMenus();
