#include "platform/widgets/centring.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
QMargins FrameOf(const QWidget &window)
{
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}
} // namespace

CentreOnFirstShowing::CentreOnFirstShowing(QWidget *target) : QObject(target), window(target)
{
    window->installEventFilter(this);
}

bool CentreOnFirstShowing::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Before the window is mapped: it opens in its place, as if it had no frame.
        showing = true;
        Centre();
        // The frame is known by the time the mapped window is first exposed.
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
        break;
    case QEvent::Expose:
    case QEvent::Move:
    case QEvent::Resize:
        if (showing && FrameOf(*window) != applied)
            Centre();
        break;
    case QEvent::Hide:
        window->removeEventFilter(this);
        if (QWindow *handle = window->windowHandle())
            handle->removeEventFilter(this);
        deleteLater();
        break;
    default:
        break;
    }
    return false;
}

void CentreOnFirstShowing::Centre()
{
    applied = FrameOf(*window);
    const QRect work = window->screen()->availableGeometry();
    const QSize outer = window->size().grownBy(applied);
    // move() places the frame's top-left corner.
    window->move(work.x() + (work.width() - outer.width()) / 2, work.y() + (work.height() - outer.height()) / 2);
}
