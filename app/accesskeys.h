#pragma once
// Alt with a button's underlined letter presses the button while the button is shown, although a
// menu of the window underlines the same letter: on that page the student means the button. The
// menu is still opened by the mouse, by F10 and by Alt alone.
#include <QList>
#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QWidget;

class ButtonAccessKeys : public QObject {
public:
    ButtonAccessKeys(QWidget *window, QList<QAbstractButton *> buttons);
    ~ButtonAccessKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *ButtonFor(const QKeyEvent &key) const;

    QWidget *window;
    QList<QAbstractButton *> buttons;
};
