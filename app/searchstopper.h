#pragma once
// While the automatic search runs inside its click handler, the window stays responsive
// enough to stop it: every ~50 ms the search's progress lets the pending events through, and
// of the user's input only Esc, a click on the search button (which reads «Стоп» meanwhile), Alt
// with its underlined letter and a close request are taken, as a request to stop; a close
// request for the button's window also asks for the window to close once the search has ended.
// Every other key, click, wheel turn or shortcut is dropped, so nothing re-enters the search or
// changes a field or a page under it.
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QAbstractButton;

class SearchStopper : public QObject {
public:
    explicit SearchStopper(QAbstractButton *searchButton);
    ~SearchStopper() override;

    // Called at every trial energy: lets the pending events through when ~50 ms have passed,
    // then says whether the user asked the search to stop.
    bool StopRequested();
    void RequestStop() { stopRequested = true; }
    // Whether the button's window was asked to close meanwhile: it closes when the search is over.
    bool CloseRequested() const { return closeRequested; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *button;
    QString buttonText;
    QElapsedTimer sinceEvents;
    bool stopRequested = false;
    bool closeRequested = false;
};
