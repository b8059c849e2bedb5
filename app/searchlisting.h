#pragma once
// What the main window makes of the automatic search's reports: a row of the statistics grid per
// level, the energy lines and traces over the diagram, the progress in the caption and the gauge.
#include <QString>
#include <functional>
#include <optional>

#include "app/leveltable.h"
#include "diagram/leveldrawing.h"
#include "search/autosearch.h"

class SearchListing : public AutoSearchSink {
public:
    SearchListing(LevelTable &table, SearchDrawing &drawing, std::function<void(const QString &)> showCaption,
                  std::function<void(int)> showGauge);

    // Before a search: the grid is cut back to the header and one row.
    void Clear();
    // After a search that ended: the row prepared for a further level is blanked.
    void Finish();

    void Progress(Extended percent) override;
    void Gauge(int percent) override;
    void Level(const FoundLevel &level) override;
    void TraceStart(Extended energy, Extended runEnd) override { drawing.TraceStart(energy, runEnd); }
    void TracePoint(Extended r, Extended y) override { drawing.TracePoint(r, y); }

    // Whom the search asks at every trial energy whether to stop; nobody by default.
    void SetStopRequest(std::function<bool()> ask) { stopRequest = std::move(ask); }
    bool StopRequested() override { return stopRequest && stopRequest(); }

private:
    LevelTable &table;
    SearchDrawing &drawing;
    std::function<void(const QString &)> showCaption;
    std::function<void(int)> showGauge;
    std::function<bool()> stopRequest;
    std::optional<Extended> captionWhole; // the whole percent of the caption shown
    std::optional<int> gaugeShown;
};
