/*
 * Analyses the levels once per ShowAnalysis call and shows the result twice: as a plot, which
 * keeps its own copy to repaint from, and as lines of text in a label below. Escape only hides the
 * window, so the last analysis can still be read through Text and Analysis.
 */
#include "app/analysiswindow.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "diagram/levelanalysis.h"
#include "platform/gui/numtext.h"
#include "platform/gui/windowfont.h"
#include "platform/widgets/application.h"
#include "platform/widgets/windowkeys.h"

namespace {
constexpr int kPlotWidth = 420;
constexpr int kPlotHeight = 260;
} // namespace

AnalysisPlot::AnalysisPlot(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(240, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void AnalysisPlot::SetAnalysis(const BirgeSponerAnalysis &shown)
{
    analysis = shown;
    // Only schedules a repaint; paintEvent draws later from the stored copy.
    update();
}

QSize AnalysisPlot::sizeHint() const { return QSize(kPlotWidth, kPlotHeight); }

void AnalysisPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The margin of 4 a side leaves 232 by 152 for drawing at the minimum size of 240 by 160.
    PaintAnalysisPlot(painter, QRectF(rect()).adjusted(4, 4, -4, -4), analysis, DecimalSeparator(), kWindowFontPixels);
}

TformAnalysis::TformAnalysis(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("formAnalysis"));
    setWindowTitle(QStringLiteral("Анализ уровней"));
    setFont(WindowFont());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    plot = new AnalysisPlot(this);
    text = new QLabel(this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(plot, 1);
    layout->addWidget(text);
    auto *close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    auto *help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // A shortcut works only once its action belongs to a widget, and no menu holds these two.
    addActions({close, help});
    connect(close, &QAction::triggered, this, &QWidget::hide);
    connect(help, &QAction::triggered, this, Guarded([] { TApplication::Instance().HelpCommand(HELP_CONTENTS, 0); }));
    new WindowKeys(this, {close, help});
    // The width, 420 + 12 = 432, leaves the plot its preferred 420 between the 6-pixel margins;
    // the extra 190 of height also holds the text.
    resize(kPlotWidth + 12, kPlotHeight + 190);
}

void TformAnalysis::ShowAnalysis(const std::vector<VibrationalLevel> &levels, const MorseModel &model)
{
    analysis = AnalyseLevels(levels);
    plot->SetAnalysis(analysis);
    text->setText(AnalysisLines(analysis, model, DecimalSeparator()).join(u'\n'));
}

QString TformAnalysis::Text() const { return text->text(); }
