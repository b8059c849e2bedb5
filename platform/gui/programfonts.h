#pragma once
// Where the system lacks the fonts the layouts, the formulas and the report's figure were made for
// (Windows has no Liberation fonts), they travel with the program in the folder "fonts" beside it.
// On Windows, Qt's own texts take that sans-serif too (see UseFreeTypeFonts).
// Once the application object exists.
void AddFontsBesideProgram();

// Before the application object is made: on Windows, FreeType draws and measures the text, as on
// Linux, instead of GDI, whose whole-pixel advances lay the same text out a little differently.
// The windows keep the layout they were made with, and the report's figure is the same PDF on
// both systems. A platform chosen in QT_QPA_PLATFORM is left as it is.
void UseFreeTypeFonts();
