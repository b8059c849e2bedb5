#pragma once
// Alt with a letter that is no access key of the window types nothing into a text field, as in
// every desktop program; Qt would type the letter ("0" would become "0g" with Alt+G, "0р" with
// Alt+Р on the Russian layout) and the next computation would fail on it. The access keys and
// shortcuts have had the key before the field sees it.
#include <QObject>

class QWidget;

class AltLettersIgnored : public QObject {
public:
    // Watches every text field that `window` holds when it is called.
    explicit AltLettersIgnored(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
