#pragma once
// Keys that a window takes before the control that has the focus and before any shortcut: the
// application's event filter sees a key first. Taking the shortcut override keeps the key from
// every shortcut; the key press that follows does the window's own thing.
#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

class WindowKeyFilter : public QObject {
public:
    explicit WindowKeyFilter(QWidget *window);
    ~WindowKeyFilter() override;

protected:
    // What the key does in this window, or nothing when the key is not one of its own.
    virtual std::function<void()> ResponseTo(const QKeyEvent &key) const = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
};

// The keys of a window's own actions go to those actions first: before the control that has the
// focus (a grid copies only its current cell on Ctrl+C) and before the shortcuts of the window
// that a tool window floats over, which would otherwise take the same keys.
class WindowKeys : public WindowKeyFilter {
public:
    WindowKeys(QWidget *window, QList<QAction *> actions);

protected:
    std::function<void()> ResponseTo(const QKeyEvent &key) const override;

private:
    QList<QAction *> actions;
};
