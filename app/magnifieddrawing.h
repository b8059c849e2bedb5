#pragma once
// What the manual check and the automatic search report, drawn into the picture at every
// magnification. The plain picture is drawn first and its failures are the window's, as they
// always were; a magnified picture that fails stops there quietly and the run goes on.
#include <array>
#include <optional>

#include "app/magnifiedpictures.h"
#include "app/searchlisting.h"
#include "diagram/leveldrawing.h"
#include "platform/gui/numtext.h"
#include "search/searchlimits.h"

class MagnifiedCheckDrawing final : public ManualCheckSink {
public:
    MagnifiedCheckDrawing(MagnifiedPictures &pictures, Extended mass, bool square);
    void EnergyLine(Extended E, Extended runEnd) override;
    void TracePoint(Extended r, Extended psi) override;

private:
    std::array<std::optional<ManualCheckDrawing>, MagnifiedPictures::Count> drawings;
};

// The search's listing in the statistics grid, caption and gauge, with the levels' lines and
// traces in every picture.
class MagnifiedListing : public AutoSearchSink {
public:
    MagnifiedListing(LevelTable &table, MagnifiedPictures &pictures, Extended mass, bool square,
                     std::function<void(const QString &)> showCaption, std::function<void(int)> showGauge);

    void Clear() { listing.Clear(); }
    void Finish() { listing.Finish(); }

    void Progress(Extended percent) override { listing.Progress(percent); }
    void Gauge(int percent) override { listing.Gauge(percent); }
    void Level(const FoundLevel &level) override { listing.Level(level); }
    void Limits(const SearchLimits &limits) override
    {
        note = QString::fromStdString(SearchNote(limits, DecimalSeparator().toLatin1()));
    }
    // What the finished search could not list and why, for the status bar; empty when nothing.
    const QString &Note() const { return note; }
    void TraceStart(Extended energy, Extended runEnd) override;
    void TracePoint(Extended r, Extended y) override;
    void SetStopRequest(std::function<bool()> ask) { listing.SetStopRequest(std::move(ask)); }
    bool StopRequested() override { return listing.StopRequested(); }

private:
    std::array<std::optional<SearchDrawing>, MagnifiedPictures::Count> drawings;
    SearchListing listing; // draws the plain picture
    QString note;
};
