#include "app/searchlisting.h"

#include <cmath>

#include "platform/gui/numtext.h"

SearchListing::SearchListing(LevelTable &table, SearchDrawing &drawing,
                             std::function<void(const QString &)> showCaption, std::function<void(int)> showGauge)
    : table(table), drawing(drawing), showCaption(std::move(showCaption)), showGauge(std::move(showGauge))
{
}

void SearchListing::Clear() { table.SetRowCount(2); }

void SearchListing::Finish()
{
    const int last = table.RowCount() - 1;
    for (int column = 0; column < kLevelColumns; ++column)
        table.SetCell(column, last, QStringLiteral(" "));
}

// The caption and the gauge change together, when the whole percent does, and show the same
// energy's progress. A caption rewritten at every trial energy, thousands of times a second,
// keeps the window manager redrawing the title bar far behind the search, while the gauge,
// which the window draws itself, is up to date.
void SearchListing::Progress(Extended percent)
{
    const Extended whole = std::round(percent);
    if (captionWhole && *captionWhole == whole)
        return;
    captionWhole = whole;
    if (showCaption)
        showCaption(FloatToStrF(percent, 4, 3) + QStringLiteral(" %"));
}

void SearchListing::Gauge(int percent)
{
    if (gaugeShown == percent)
        return;
    gaugeShown = percent;
    if (showGauge)
        showGauge(percent);
}

// The level goes into the last row, the one prepared for it, and a new row is prepared.
void SearchListing::Level(const FoundLevel &level)
{
    const int row = table.RowCount() - 1;
    table.SetCell(0, row, QString::fromStdString(level.Label));
    table.SetCell(1, row, FloatToStrF(level.Energy, 6, 0));
    table.SetCell(2, row, QString::number(level.V));
    table.SetRowCount(table.RowCount() + 1);
}
