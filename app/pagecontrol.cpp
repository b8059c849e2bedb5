#include "app/pagecontrol.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

class TPageControlTabBar : public QTabBar {
public:
    explicit TPageControlTabBar(TPageControl *owner) : QTabBar(owner), pages(owner) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const int tab = tabAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && tab >= 0 && tab != currentIndex() && !pages->UserMayChange())
            return;
        QTabBar::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool moves = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                           event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                           event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
        if (moves && count() > 1 && !pages->UserMayChange())
            return;
        QTabBar::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        // Scrolling over the tabs does not change pages here: it would need a gate per notch.
        event->ignore();
    }

private:
    TPageControl *pages;
};

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent)
{
    auto *bar = new TPageControlTabBar(this);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(false);
    bar->setDrawBase(false);
    setTabBar(bar);
    setDocumentMode(true);
    // On the bar alone: a style sheet on the page control would cut the pages off the window's font.
    bar->setStyleSheet(QStringLiteral(
        "QTabBar::tab { border: 1px solid transparent; border-radius: 2px; padding: 3px 6px; margin: 2px 1px; }"
        "QTabBar::tab:hover { border-color: palette(mid); }"
        "QTabBar::tab:selected { border-color: palette(dark); background: palette(midlight); }"));
}

void TPageControl::keyPressEvent(QKeyEvent *event)
{
    const bool switchesPage = (event->modifiers() & Qt::ControlModifier) &&
                              (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
                               event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown);
    if (switchesPage && count() > 1 && !UserMayChange())
        return;
    QTabWidget::keyPressEvent(event);
}
