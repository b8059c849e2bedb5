#include "dialogs/aboutdlg.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QWindow>
#include <algorithm>

#include "platform/gui/windowfont.h"
#include "platform/widgets/application.h"
#include "platform/widgets/modalresult.h"
#include "platform/widgets/centring.h"
#include "platform/widgets/groupboxtitle.h"
#include "ui_aboutdlg.h"

#ifndef MORSEVIB_INSTITUTION
#define MORSEVIB_INSTITUTION "ГОСУДАРСТВЕННЫЙ УНИВЕРСИТЕТ"
#endif
#ifndef MORSEVIB_FACULTY
#define MORSEVIB_FACULTY "ФИЗИЧЕСКИЙ ФАКУЛЬТЕТ"
#endif
#ifndef MORSEVIB_DEPARTMENT_LINE1
#define MORSEVIB_DEPARTMENT_LINE1 "Кафедра"
#endif
#ifndef MORSEVIB_DEPARTMENT_LINE2
#define MORSEVIB_DEPARTMENT_LINE2 "квантовой физики"
#endif

namespace {

// With its title bar: a fixed dialog frame, the system menu and the close box, nothing else.
// (Qt drops the frameless hint while these caption hints are set, so they go with it.)
constexpr Qt::WindowFlags CaptionedFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags BareFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::FramelessWindowHint;

// The middle line on which the two upper lines, the group box and OK stand.
constexpr int MiddleX = 281;

// A label that takes the width of its text, centred on the middle line.
void CentreOnMiddle(QLabel &label)
{
    label.adjustSize();
    label.move(MiddleX - label.width() / 2, label.y());
}

} // namespace

TAboutDlg::TAboutDlg(QWidget *parent)
    : QDialog(parent, CaptionedFlags),
      ui(std::make_unique<Ui::AboutDlg>())
{
    ui->setupUi(this);
    setFixedSize(size());

    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 225));
    const QColor navy(0, 0, 128);
    colours.setColor(QPalette::WindowText, navy);
    colours.setColor(QPalette::ButtonText, navy);
    colours.setColor(QPalette::Text, navy);
    setPalette(colours);
    DrawTitleInPaletteColour(*ui->GroupBox1);
    setFont(WindowFont(11));

    ui->Label5->setFont(WindowFont(12, true));
    ui->Label6->setFont(WindowFont(12, true));
    ui->Label1->setFont(WindowFont(12));
    ui->Label3->setFont(WindowFont(12));
    ui->GroupBox1->setFont(WindowFont(12));
    ui->Label2->setFont(WindowFont(15));
    ui->OKBtn->setFont(WindowFont(12));

    ui->Label5->setText(QString::fromUtf8(MORSEVIB_INSTITUTION));
    ui->Label6->setText(QString::fromUtf8(MORSEVIB_FACULTY));
    ui->Label1->setText(QString::fromUtf8(MORSEVIB_DEPARTMENT_LINE1));
    ui->Label3->setText(QString::fromUtf8(MORSEVIB_DEPARTMENT_LINE2));
    CentreOnMiddle(*ui->Label5);
    CentreOnMiddle(*ui->Label6);
    // The department lines keep their width (a longer name is cut off) but get the height of a
    // line of our font, which runs a pixel or two taller than the old one.
    for (QLabel *line : {ui->Label1, ui->Label3})
        line->resize(line->width(), std::max(line->height(), line->fontMetrics().height()));
    ui->Label2->adjustSize();
    // The version that `morsevib-levels --version` and the packages name, in the corner by OK.
    ui->VersionLabel->setText(QStringLiteral("Версия " MORSEVIB_VERSION));
    ui->VersionLabel->resize(ui->VersionLabel->width(), std::max(ui->VersionLabel->height(), ui->VersionLabel->fontMetrics().height()));

    // OK is the only control that takes the focus.
    for (QWidget *child : findChildren<QWidget *>())
        if (child != ui->OKBtn)
            child->setFocusPolicy(Qt::NoFocus);
    ui->OKBtn->setFocus();
    connect(ui->OKBtn, &QPushButton::clicked, this, Guarded([this] { done(mrOk); }));

    CreateForm();
    // The title screen stands in the middle of the screen; the description box later opens
    // where the title screen stood.
    new CentreOnFirstShowing(this);
}

TAboutDlg::~TAboutDlg() = default;

void TAboutDlg::CreateForm() { HideCaption(); }

void TAboutDlg::HideCaption() { SetCaptionShown(false); }

void TAboutDlg::ShowCaption() { SetCaptionShown(true); }

bool TAboutDlg::HasCaption() const { return !windowFlags().testFlag(Qt::FramelessWindowHint); }

void TAboutDlg::SetCaptionShown(bool shown)
{
    if (HasCaption() == shown)
        return;
    const Qt::WindowFlags flags = shown ? CaptionedFlags : BareFlags;
    if (QWindow *window = windowHandle()) {
        // The native window exists: change its frame in place. Re-creating it (setWindowFlags)
        // would hide it and let the window manager place it anew; this way the frame's top-left
        // corner and the client area stay and only the outer height changes.
        const QPoint corner = pos();
        overrideWindowFlags(flags);
        window->setFlags(flags);
        move(corner);
    } else {
        setWindowFlags(flags);
    }
    update();
}

void TAboutDlg::reject() { done(mrCancel); }

void TAboutDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ui->OKBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
