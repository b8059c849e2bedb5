#include "platform/widgets/windowkeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

WindowKeyFilter::WindowKeyFilter(QWidget *target) : QObject(target), window(target)
{
    // The application sees a key before the focused widget and before the shortcuts are matched.
    QCoreApplication::instance()->installEventFilter(this);
}

WindowKeyFilter::~WindowKeyFilter() { QCoreApplication::instance()->removeEventFilter(this); }

bool WindowKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const bool overriding = event->type() == QEvent::ShortcutOverride;
    if (!overriding && event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window)
        return false;
    const std::function<void()> response = ResponseTo(*static_cast<QKeyEvent *>(event));
    if (!response)
        return false;
    event->accept();
    if (!overriding)
        response();
    return true;
}

WindowKeys::WindowKeys(QWidget *target, QList<QAction *> own) : WindowKeyFilter(target), actions(std::move(own)) {}

std::function<void()> WindowKeys::ResponseTo(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (QAction *action : actions)
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return [action] { action->trigger(); };
    return {};
}
