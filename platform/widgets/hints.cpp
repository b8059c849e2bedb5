#include "platform/widgets/hints.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace {
const char *const kHint = "morsevibHint";
const char *const kShowHint = "morsevibShowHint";
const char *const kStandingText = "morsevibStandingText";

QString FittedText(const QLabel *panel, const QString &text)
{
    return panel->fontMetrics().elidedText(text, Qt::ElideRight, panel->width());
}
} // namespace

void SetHint(QWidget *control, const QString &hint) { control->setProperty(kHint, hint); }
void SetShowHint(QWidget *control, bool show) { control->setProperty(kShowHint, show); }

QString EffectiveHint(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        const QVariant hint = w->property(kHint);
        if (hint.isValid() && !hint.toString().isEmpty())
            return hint.toString();
        if (w->isWindow())
            break;
    }
    return {};
}

bool EffectiveShowHint(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        const QVariant show = w->property(kShowHint);
        if (show.isValid())
            return show.toBool();
        if (w->isWindow())
            break;
    }
    return true;
}

void ApplyHintTooltips(QWidget *root)
{
    QList<QWidget *> controls = root->findChildren<QWidget *>();
    controls.prepend(root);
    for (QWidget *w : controls) {
        const QVariant own = w->property(kHint);
        const bool hasOwn = own.isValid() && !own.toString().isEmpty();
        w->setToolTip(hasOwn && EffectiveShowHint(w) ? own.toString() : QString());
    }
}

void SetStandingText(QLabel *panel, const QString &text)
{
    panel->setProperty(kStandingText, text);
    panel->setText(FittedText(panel, text));
    panel->setToolTip(text);
}

HintRouter::HintRouter(QWidget *rootWidget, QLabel *statusPanel)
    : QObject(rootWidget), root(rootWidget), panel(statusPanel)
{
    qApp->installEventFilter(this);
}

bool HintRouter::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() != QEvent::Enter && event->type() != QEvent::Leave) || !watched->isWidgetType())
        return false;
    auto *label = qobject_cast<QLabel *>(panel.data());
    if (!root || !label)
        return false;
    // Entering a control names it; leaving one for its parent sends the parent no Enter, so
    // the control now under the mouse is looked up.
    QWidget *widget = event->type() == QEvent::Enter ? static_cast<QWidget *>(watched)
                                                     : QApplication::widgetAt(QCursor::pos());
    if (widget && (widget == root || root->isAncestorOf(widget))) {
        const QString hint = EffectiveHint(widget);
        label->setText(hint.isEmpty() ? FittedText(label, label->property(kStandingText).toString()) : hint);
    }
    return false;
}
