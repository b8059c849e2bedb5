#include "platform/widgets/altletters.h"

#include <QKeyEvent>
#include <QLineEdit>

AltLettersIgnored::AltLettersIgnored(QWidget *window) : QObject(window)
{
    for (QLineEdit *field : window->findChildren<QLineEdit *>())
        field->installEventFilter(this);
}

bool AltLettersIgnored::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Ctrl with Alt is AltGr on Windows, which types the third character of a key (@, €, [ ...).
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !key->text().isEmpty() &&
           key->text().front().isPrint();
}
