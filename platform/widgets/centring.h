#pragma once
// A top-level window that opens in the middle of its screen's work area, frame included, at its
// first showing. The frame is known only once the window manager has framed the window, so the
// window is centred again when its frame arrives; later showings keep wherever it then stands.
#include <QMargins>
#include <QObject>

class QWidget;

class CentreOnFirstShowing : public QObject {
public:
    explicit CentreOnFirstShowing(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Centre();

    QWidget *window;
    QMargins applied; // the frame the last centring counted with
    bool showing = false;
};
