#pragma once
// Hints: every control may carry a hint text; a control without one shows the hint of the
// nearest enclosing control that has one. The hint of the control under the mouse goes to a
// status-bar panel; controls whose ShowHint is on also show it as a tooltip.
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

void SetHint(QWidget *control, const QString &hint);
// ShowHint defaults to on; a control with it off shows no tooltip of its own, and its
// children that have no setting of their own take it from it.
void SetShowHint(QWidget *control, bool show);

// The control's own hint or its nearest enclosing control's.
QString EffectiveHint(const QWidget *control);
bool EffectiveShowHint(const QWidget *control);

// Gives every control under root that has a hint of its own and ShowHint on that hint as its
// tooltip. Controls without a hint get no tooltip: the tooltip event then travels to the
// enclosing control, which shows its own.
void ApplyHintTooltips(QWidget *root);

// A note that `panel` shows wherever the mouse is over no hint: as much as fits, the whole in the
// panel's tooltip. A hint passing over a control replaces it only while the mouse is there.
void SetStandingText(QLabel *panel, const QString &text);

// Shows in `panel` the effective hint of whatever control under `root` the mouse enters, or the
// panel's standing text over a control without one.
class HintRouter : public QObject {
public:
    HintRouter(QWidget *root, QLabel *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> root;
    // Held as a widget: events still reach the filter while the label is being destroyed, when
    // it is a QLabel no more.
    QPointer<QWidget> panel;
};
