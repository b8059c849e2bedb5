#pragma once
// Size limits of a top-level window counted on its outer edge, frame included, as the window
// system counts them. Qt limits the inside; the frame is known only once the window manager has
// framed the window, so the limits are brought up to date whenever the frame may have changed.
#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

class OuterSizeLimits : public QObject {
public:
    // `first`, when valid, is the outer size the window starts with; an unset maximum side is
    // left unlimited.
    OuterSizeLimits(QWidget *window, QSize first, QSize minimum, QSize maximum = QSize());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fit();

    QWidget *window;
    QSize first, minimum, maximum;
    QMargins applied;
    bool fitted = false;
};
