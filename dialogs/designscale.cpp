/*
 * Converts design coordinates to screen pixels in proportion and applies that to a form's controls
 * and its client size. The form is changed in place, so a second call would shrink it again.
 */
#include "dialogs/designscale.h"

#include <QLayout>
#include <QWidget>
#include <cstdlib>

int ScaleDesign(int value, int to, int from)
{
    // Widened so the product cannot overflow. For 14 from 120 to 96: (1344 + 60) / 120 gives 11;
    // negatives are mirrored, so -14 gives -11.
    const long long product = static_cast<long long>(value) * to;
    const long long half = from / 2;
    return static_cast<int>(product >= 0 ? (product + half) / from : -((-product + half) / from));
}

void ScaleForm(QWidget &form, const std::function<bool(const QWidget &)> &keepSize)
{
    const QList<QWidget *> children = form.findChildren<QWidget *>();
    for (QWidget *child : children) {
        // Only the form's own controls: the inner parts of Qt's composite widgets (named "qt_…")
        // follow their owner, and a layout places what it holds.
        QWidget *parent = child->parentWidget();
        const QString name = child->objectName();
        if (child->isWindow() || !parent || parent->layout() || name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
            continue;
        const QRect design = child->geometry();
        const int left = ScaleDesign(design.x()), top = ScaleDesign(design.y());
        // Scaling the edges can change a width: x 3 and width 3 give edges 2 and 5, so 3 pixels,
        // where the width alone would round to 2.
        if (keepSize(*child))
            child->setGeometry(left, top, design.width(), design.height());
        else
            child->setGeometry(left, top, ScaleDesign(design.x() + design.width()) - left,
                               ScaleDesign(design.y() + design.height()) - top);
    }
    form.resize(ScaleDesign(form.width()), ScaleDesign(form.height()));
}
