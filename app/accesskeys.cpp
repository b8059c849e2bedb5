#include "app/accesskeys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

ButtonAccessKeys::ButtonAccessKeys(QWidget *target, QList<QAbstractButton *> pressed)
    : QObject(target), window(target), buttons(std::move(pressed))
{
    // The application sees a key before the focused widget and before the shortcuts are matched.
    QCoreApplication::instance()->installEventFilter(this);
}

ButtonAccessKeys::~ButtonAccessKeys() { QCoreApplication::instance()->removeEventFilter(this); }

QAbstractButton *ButtonAccessKeys::ButtonFor(const QKeyEvent &key) const
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return nullptr;
    const QKeySequence pressed(Qt::AltModifier | Qt::Key(key.key()));
    for (QAbstractButton *button : buttons)
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    return nullptr;
}

bool ButtonAccessKeys::eventFilter(QObject *watched, QEvent *event)
{
    const bool overriding = event->type() == QEvent::ShortcutOverride;
    if (!overriding && event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window)
        return false;
    QAbstractButton *button = ButtonFor(*static_cast<QKeyEvent *>(event));
    if (!button)
        return false;
    // Taking the override keeps the key from the menu's shortcut; the key press that follows
    // presses the button.
    event->accept();
    if (!overriding)
        button->click();
    return true;
}
