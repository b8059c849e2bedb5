#pragma once
// The help window: a text browser over the program's help book, opened at its contents page.
#include <QPointer>
#include <QString>

#include <QWidget>

class HelpViewer {
public:
    static HelpViewer &Instance();

    // Opens (or raises) the help window at the contents of the book named by helpFile.
    void ShowContents(const QString &helpFile);
    // Closes the help window if the program opened one.
    void Quit();
    // The open help window, or null.
    QWidget *Window() const { return window; }

private:
    QPointer<QWidget> window;
};
