#include "platform/widgets/outersize.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

OuterSizeLimits::OuterSizeLimits(QWidget *target, QSize firstSize, QSize minimumSize, QSize maximumSize)
    : QObject(target), window(target), first(firstSize), minimum(minimumSize), maximum(maximumSize)
{
    window->installEventFilter(this);
    Fit();
}

bool OuterSizeLimits::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        Fit();
        break;
    default:
        break;
    }
    return false;
}

void OuterSizeLimits::Fit()
{
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (fitted && frame == applied)
        return;
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize oldExtra(applied.left() + applied.right(), applied.top() + applied.bottom());
    const bool stillFirstSize = first.isValid() && (!fitted || window->size() == first - oldExtra);
    applied = frame;
    fitted = true;
    window->setMinimumSize(minimum - extra);
    window->setMaximumSize(maximum.width() > 0 ? maximum.width() - extra.width() : QWIDGETSIZE_MAX,
                           maximum.height() > 0 ? maximum.height() - extra.height() : QWIDGETSIZE_MAX);
    if (stillFirstSize)
        window->resize(first - extra);
}
