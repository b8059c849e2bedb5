#include "app/accesskeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>

ButtonAccessKeys::ButtonAccessKeys(QWidget *target, QList<QAbstractButton *> pressed)
    : WindowKeyFilter(target), buttons(std::move(pressed))
{
}

bool PressesAccessKeyOf(const QKeyEvent &key, const QAbstractButton &button)
{
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier &&
           QKeySequence(Qt::AltModifier | Qt::Key(key.key())) == QKeySequence::mnemonic(button.text());
}

std::function<void()> ButtonAccessKeys::ResponseTo(const QKeyEvent &key) const
{
    for (QAbstractButton *button : buttons)
        if (button->isVisible() && button->isEnabled() && PressesAccessKeyOf(key, *button))
            return [button] { button->click(); };
    return {};
}
