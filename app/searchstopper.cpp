#include "app/searchstopper.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/accesskeys.h"

namespace {
// Often enough for Esc and the button to answer at once, seldom enough to cost the search nothing.
constexpr qint64 kEventIntervalMs = 50;

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}
} // namespace

SearchStopper::SearchStopper(QAbstractButton *searchButton) : button(searchButton), buttonText(searchButton->text())
{
    button->setText(QStringLiteral("&Стоп"));
    QCoreApplication::instance()->installEventFilter(this);
    sinceEvents.start();
}

SearchStopper::~SearchStopper()
{
    QCoreApplication::instance()->removeEventFilter(this);
    button->setText(buttonText);
}

bool SearchStopper::StopRequested()
{
    if (!stopRequested && sinceEvents.hasExpired(kEventIntervalMs)) {
        QCoreApplication::processEvents();
        sinceEvents.restart();
    }
    return stopRequested;
}

bool SearchStopper::eventFilter(QObject *watched, QEvent *event)
{
    // A window hands its input on to the widget it is meant for; the widget's copy is judged.
    const bool toWidget = watched->isWidgetType();
    if (event->type() == QEvent::Close && toWidget) {
        event->ignore(); // a window closed now would pull the table and the picture from under the search
        stopRequested = true;
        closeRequested = closeRequested || watched == button->window();
        return true;
    }
    if (!IsUserInput(event->type()))
        return false;
    if (event->type() == QEvent::Shortcut) {
        // The button's own access key comes as a shortcut to it; menu shortcuts go to actions.
        if (watched == button)
            stopRequested = true;
        return true;
    }
    if (!toWidget)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key comes here as a key press, before any window's shortcut can take it: the
        // analysis window's Esc would close it, not stop the search.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Esc, or Alt with the underlined letter of «Стоп», as a click on the button would.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || PressesAccessKeyOf(*key, *button))
            stopRequested = true;
        return true;
    }
    // The button's own clicks go through: its handler takes a click during a search as «Стоп».
    if (watched == button && event->type() != QEvent::KeyRelease)
        return false;
    return true;
}
