#include "platform/widgets/besideplacement.h"

#include <algorithm>

QRect PlaceBeside(const QRect &anchor, QSize wanted, QSize least, const QRect &work)
{
    QSize outer = wanted.boundedTo(work.size());
    const int roomRight = work.x() + work.width() - (anchor.x() + anchor.width());
    const int roomLeft = anchor.x() - work.x();
    int x = 0;
    if (roomRight >= outer.width()) {
        x = anchor.x() + anchor.width();
    } else if (roomLeft >= outer.width()) {
        x = anchor.x() - outer.width();
    } else if (std::max(roomRight, roomLeft) >= least.width()) {
        outer.setWidth(std::max(roomRight, roomLeft));
        x = roomRight >= roomLeft ? anchor.x() + anchor.width() : work.x();
    } else {
        // No room beside worth the name (the anchor fills the screen): over it, at full width.
        x = work.x() + work.width() - outer.width();
    }
    const int y = std::clamp(anchor.y(), work.y(), work.y() + work.height() - outer.height());
    return QRect(QPoint(x, y), outer);
}
