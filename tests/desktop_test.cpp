// The main window in a real X server with a window manager: which window lies above which, as
// the window manager stacks them, and keys as the server delivers them.
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/formmain.h"
#include "app/formstatist.h"
#include "platform/widgets/helpviewer.h"
#include "tests/mainwindow.h"
#include "tests/scopes.h"
#include "tests/testpaths.h"
#include "tests/xserver.h"
#include "ui_formmain.h"

namespace {

// The program's windows from the bottom up, as the window manager stacks them.
QList<WId> Stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished();
    QList<WId> windows;
    const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (const QRegularExpressionMatch &match : id.globalMatch(QString::fromLatin1(xprop.readAllStandardOutput())))
        windows.append(match.captured().toULongLong(nullptr, 16));
    return windows;
}

// Whether `upper` lies above `lower` once the window manager has stacked the windows shown.
bool Above(QWidget *upper, QWidget *lower)
{
    QTest::qWait(500);
    const QList<WId> stacking = Stacking();
    const auto upperAt = stacking.indexOf(upper->window()->winId());
    const auto lowerAt = stacking.indexOf(lower->window()->winId());
    EXPECT_GE(upperAt, 0);
    EXPECT_GE(lowerAt, 0);
    return upperAt > lowerAt;
}

// How long a window may take to be mapped and activated: a fresh X server and window manager on a
// machine busy with the other tests in parallel take longer than Qt's default of five seconds.
constexpr int kWindowWait = 30000;

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!XServerRunning())
            GTEST_SKIP() << "no X server with a window manager (Xvfb and openbox) to test in";
        OpenMainWindow(form, statist, true, {900, 600});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), kWindowWait));
        form->Form().Button1->click();
        form->Form().Stat1->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(statist.get(), kWindowWait));
    }

    // Runs `whileOpen` once a modal box is up, then closes the box.
    void WhenABoxIsUp(std::function<void(QWidget *box)> whileOpen)
    {
        QTimer::singleShot(0, form.get(), [=] {
            QWidget *box = nullptr;
            for (int tries = 0; tries < 100 && !box; ++tries) {
                QTest::qWait(50);
                box = QApplication::activeModalWidget();
            }
            if (!box) {
                ADD_FAILURE() << "no box came up";
                return;
            }
            whileOpen(box);
            qobject_cast<QDialog *>(box)->reject();
        });
    }

    DecimalSeparatorScope point{u'.'};
    std::unique_ptr<TformMain> form;
    std::unique_ptr<TformStatist> statist;
};

// The boxes and dialogs of the main window and of the statistics window come above the
// statistics window that floats over the main window.
TEST_F(DesktopTest, BoxesAndDialogsComeAboveTheStatisticsWindow)
{
    Ui::TformMain &ui = form->Form();
    const struct {
        const char *what;
        std::function<void()> open;
    } cases[] = {
        {"an error box", [&] {
             ui.edB->setText(QStringLiteral("abc"));
             ui.Button1->click();
             ui.edB->setText(QStringLiteral("1.944"));
         }},
        {"the dialog saving the picture", [&] { ui.SavePicture1->trigger(); }},
        {"the dialog saving the table", [&] { statist->SaveTable1()->trigger(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Above(statist.get(), form.get()));
        bool above = false;
        WhenABoxIsUp([&](QWidget *box) { above = Above(box, statist.get()); });
        c.open();
        EXPECT_TRUE(above);
        // The statistics window still floats over the main window.
        EXPECT_TRUE(Above(statist.get(), form.get()));
    }
}

// F1 in the statistics window opens the help above it.
TEST_F(DesktopTest, HelpFromTheStatisticsWindowComesAboveIt)
{
    const QString programFolder = QFileInfo(ProgramPath()).absolutePath();
    const HelpFileScope helpFile(programFolder + QStringLiteral("/morsevib.hlp"));
    statist->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(statist.get(), kWindowWait));
    QTest::keyClick(statist->StringGrid1(), Qt::Key_F1);
    QWidget *help = HelpViewer::Instance().Window();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help, kWindowWait));
    EXPECT_TRUE(Above(help, statist.get()));
    HelpViewer::Instance().Quit();
}

// Keys as the X server delivers them, on the US and on the Russian layout: Alt with a letter
// that names nothing types nothing into a field, the letter alone is typed.
TEST_F(DesktopTest, AltWithALetterTypesNothingOnEitherLayout)
{
    const struct {
        const char *layout;
        const char *key;      // the key pressed, by the symbol the layout gives it
        const char16_t *text; // what the key types on this layout
    } keys[] = {
        {"us", "g", u"g"},
        {"ru", "Cyrillic_er", u"р"},
    };
    QLineEdit *field = form->Form().edR0;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kWindowWait));
    for (const auto &k : keys) {
        SCOPED_TRACE(k.layout);
        ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), {QString::fromLatin1(k.layout)}), 0);
        QTest::qWait(300); // the new layout reaches the program
        field->setFocus();
        field->setText(QStringLiteral("0.7415"));
        field->end(false);
        const auto press = [](const QString &keys) {
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
            QTest::qWait(300);
        };
        press(QStringLiteral("alt+") + QString::fromLatin1(k.key));
        EXPECT_EQ(field->text(), QStringLiteral("0.7415"));
        press(QString::fromLatin1(k.key));
        EXPECT_EQ(field->text(), QStringLiteral("0.7415") + QString::fromUtf16(k.text));
    }
    QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
}

} // namespace
