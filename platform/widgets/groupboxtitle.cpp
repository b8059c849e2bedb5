#include "platform/widgets/groupboxtitle.h"

#include <QApplication>
#include <QGroupBox>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

class TitleInPaletteColour : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_GroupBox_TextLabelColor && option)
            return int(option->palette.color(QPalette::WindowText).rgba());
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

void DrawTitleInPaletteColour(QGroupBox &box)
{
    // Over the style the application runs with, so that the box keeps its look.
    auto *style = new TitleInPaletteColour(QApplication::style()->name());
    style->setParent(&box);
    box.setStyle(style);
}
