#include "platform/widgets/classfonts.h"

#include <QApplication>
#include <QFont>

// Setting the application font without a class name empties the theme's table by class.
void UseApplicationFontForEveryWidgetClass() { QApplication::setFont(QApplication::font()); }
