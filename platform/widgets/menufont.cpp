#include "platform/widgets/menufont.h"

#include <QApplication>

#include "platform/gui/windowfont.h"

void UseWindowFontInMenus() { QApplication::setFont(WindowFont(), "QMenu"); }
