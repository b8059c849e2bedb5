/*
 * Sizes the font in pixels, so the screen's dpi cannot rescale it.
 */
#include "platform/gui/windowfont.h"

QFont WindowFont(int pixelHeight, bool bold)
{
    QFont font(QString::fromUtf8(kWindowFontFamily));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
