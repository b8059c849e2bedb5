#include "app/formstatist.h"

#include <QAction>
#include <QHeaderView>
#include <QHideEvent>
#include <QShowEvent>
#include <QTableWidget>

#include "platform/widgets/outersize.h"
#include "ui_formstatist.h"

namespace {
// The window's outer size and its limits, in pixels.
constexpr int kWidth = 195;
constexpr int kHeight = 488;
constexpr int kMinWidth = 160;
constexpr int kMaxWidth = 195;
constexpr int kMinHeight = 150;
} // namespace

TformStatist::TformStatist(QWidget *mainWindowWidget, QAction *statMenuItem)
    : QWidget(mainWindowWidget, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TformStatist>()), mainWindow(mainWindowWidget), statItem(statMenuItem)
{
    ui->setupUi(this);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    new OuterSizeLimits(this, QSize(kWidth, kHeight), QSize(kMinWidth, kMinHeight), QSize(kMaxWidth, 0));
    ui->StringGrid1->setFocusPolicy(Qt::StrongFocus);
    ui->StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StyleFixedCells();
}

TformStatist::~TformStatist() = default;

QTableWidget *TformStatist::StringGrid1() const { return ui->StringGrid1; }

int TformStatist::RowCount() const { return ui->StringGrid1->rowCount(); }

void TformStatist::SetRowCount(int rows)
{
    ui->StringGrid1->setRowCount(std::max(rows, 1));
    StyleFixedCells();
}

QString TformStatist::Cell(int column, int row) const
{
    const QTableWidgetItem *item = ui->StringGrid1->item(row, column);
    return item ? item->text() : QString();
}

void TformStatist::SetCell(int column, int row, const QString &text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= 2)
        return;
    QTableWidgetItem *item = ui->StringGrid1->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        ui->StringGrid1->setItem(row, column, item);
        StyleFixedCells();
    }
    item->setText(text);
}

// Row 0 and column 0 are fixed: drawn in the button face, not selectable.
void TformStatist::StyleFixedCells()
{
    QTableWidget *grid = ui->StringGrid1;
    const QBrush face = palette().brush(QPalette::Button);
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (row != 0 && column != 0)
                continue;
            QTableWidgetItem *item = grid->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                grid->setItem(row, column, item);
            }
            item->setBackground(face);
            item->setFlags(Qt::ItemIsEnabled);
        }
    }
}

void TformStatist::showEvent(QShowEvent *event)
{
    if (!shownBefore) {
        shownBefore = true;
        // Centred over the main window, but never off the screen to the left or above.
        const QRect over = mainWindow->frameGeometry();
        const QRect own = frameGeometry();
        move(std::max(over.center().x() - own.width() / 2, 0), std::max(over.center().y() - own.height() / 2, 0));
    }
    QWidget::showEvent(event);
    // A window shown again because the main window came back from the task bar is no new showing.
    if (!event->spontaneous())
        FormShow();
}

void TformStatist::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TformStatist::FormShow()
{
    SetCell(0, 0, QStringLiteral("Уровень"));
    SetCell(1, 0, QStringLiteral("Энергия"));
    statItem->setChecked(true);
}

void TformStatist::FormHide() { statItem->setChecked(false); }
