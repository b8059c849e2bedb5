#include "app/accesskeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>

ButtonAccessKeys::ButtonAccessKeys(QWidget *target, QList<QAbstractButton *> pressed)
    : WindowKeyFilter(target), buttons(std::move(pressed))
{
}

std::function<void()> ButtonAccessKeys::ResponseTo(const QKeyEvent &key) const
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return {};
    const QKeySequence pressed(Qt::AltModifier | Qt::Key(key.key()));
    for (QAbstractButton *button : buttons)
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
            return [button] { button->click(); };
    return {};
}
