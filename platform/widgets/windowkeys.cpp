#include "platform/widgets/windowkeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

WindowKeys::WindowKeys(QWidget *target, QList<QAction *> own)
    : QObject(target), window(target), actions(std::move(own))
{
    // The application sees a key before the focused widget and before the shortcuts are matched.
    QCoreApplication::instance()->installEventFilter(this);
}

WindowKeys::~WindowKeys() { QCoreApplication::instance()->removeEventFilter(this); }

QAction *WindowKeys::ActionFor(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (QAction *action : actions)
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return action;
    return nullptr;
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    const bool overriding = event->type() == QEvent::ShortcutOverride;
    if (!overriding && event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window)
        return false;
    QAction *action = ActionFor(*static_cast<QKeyEvent *>(event));
    if (!action)
        return false;
    // Taking the override keeps the key from every shortcut; the key press that follows
    // triggers the action.
    event->accept();
    if (!overriding)
        action->trigger();
    return true;
}
