#include "app/searchlisting.h"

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
    table.SetCell(0, last, QStringLiteral(" "));
    table.SetCell(1, last, QStringLiteral(" "));
}

void SearchListing::Progress(Extended percent)
{
    if (showCaption)
        showCaption(FloatToStrF(percent, 4, 3) + QStringLiteral(" %"));
}

void SearchListing::Gauge(int percent)
{
    if (showGauge)
        showGauge(percent);
}

// The level goes into the last row, the one prepared for it, and a new row is prepared.
void SearchListing::Level(const FoundLevel &level)
{
    const int row = table.RowCount() - 1;
    table.SetCell(0, row, QString::fromStdString(level.Label));
    table.SetCell(1, row, FloatToStrF(level.Energy, 6, 0));
    table.SetRowCount(table.RowCount() + 1);
}
