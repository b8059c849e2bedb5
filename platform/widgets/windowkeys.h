#pragma once
// Keys of a window's own actions that go to those actions first: before the control that has the
// focus (a grid copies only its current cell on Ctrl+C) and before the shortcuts of the window
// that a tool window floats over, which would otherwise take the same keys.
#include <QList>
#include <QObject>

class QAction;
class QKeyEvent;
class QWidget;

class WindowKeys : public QObject {
public:
    WindowKeys(QWidget *window, QList<QAction *> actions);
    ~WindowKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *ActionFor(const QKeyEvent &key) const;

    QWidget *window;
    QList<QAction *> actions;
};
