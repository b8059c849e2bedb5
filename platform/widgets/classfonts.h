#pragma once
// One font for every kind of widget. A desktop theme (Windows' above all) fills Qt's table of fonts
// by widget class from the system's own: message boxes, menus, the menu bar, the status bar,
// tooltips and item views would take the system's dialog face (Segoe UI on Windows, a serif under
// Wine), wider than the face the windows were laid out with, and the status notes and the tables
// would be cut. Once the application object exists and the program's fonts are added: every class
// from now on takes the application's font; the windows and menus set the layout's font on top.
void UseApplicationFontForEveryWidgetClass();
