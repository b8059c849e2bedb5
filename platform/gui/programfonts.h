#pragma once
// Where the system lacks the fonts the layouts, the formulas and the report's figure were made for
// (Windows has no Liberation fonts), they travel with the program in the folder "fonts" beside it.
// Once the application object exists.
void AddFontsBesideProgram();
