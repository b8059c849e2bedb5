/*
 * Keeps one help window at a time: ShowContents builds it when none exists and otherwise raises
 * the existing one, whose text stays as built.
 */
#include "platform/helpviewer.h"

#include <QTextBrowser>

HelpViewer &HelpViewer::Instance()
{
    static HelpViewer viewer;
    return viewer;
}

void HelpViewer::ShowContents(const QString &helpFile)
{
    if (!window) {
        auto *browser = new QTextBrowser;
        // Deletion after closing empties the QPointer, so a later ShowContents builds a fresh
        // window.
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setWindowTitle(QStringLiteral("Справка"));
        browser->setHtml(QStringLiteral("<h2>Справка</h2><p>Справочник (%1) готовится.</p>").arg(helpFile));
        browser->resize(640, 480);
        window = browser;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void HelpViewer::Quit()
{
    if (window)
        window->close();
}
