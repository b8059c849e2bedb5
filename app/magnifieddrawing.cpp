#include "app/magnifieddrawing.h"

namespace {
template <class Drawing, class Call>
void DrawEach(std::array<std::optional<Drawing>, MagnifiedPictures::Count> &drawings, const Call &call)
{
    for (std::size_t index = 1; index < drawings.size(); ++index) {
        if (!drawings[index])
            continue;
        try {
            call(*drawings[index]);
        } catch (...) {
            drawings[index].reset();
        }
    }
}
} // namespace

// A picture waiting to be drawn when it is shown is left out (the plain one never waits).
MagnifiedCheckDrawing::MagnifiedCheckDrawing(MagnifiedPictures &pictures, Extended mass, bool square)
{
    for (int index = 0; index < MagnifiedPictures::Count; ++index)
        if (!pictures.Waiting(index))
            drawings[index].emplace(pictures.Picture(index), pictures.Geometry(index), mass, square);
}

void MagnifiedCheckDrawing::EnergyLine(Extended E, Extended runEnd)
{
    drawings[0]->EnergyLine(E, runEnd);
    DrawEach(drawings, [&](ManualCheckDrawing &drawing) { drawing.EnergyLine(E, runEnd); });
}

void MagnifiedCheckDrawing::TracePoint(Extended r, Extended psi)
{
    drawings[0]->TracePoint(r, psi);
    DrawEach(drawings, [&](ManualCheckDrawing &drawing) { drawing.TracePoint(r, psi); });
}

MagnifiedListing::MagnifiedListing(LevelTable &table, MagnifiedPictures &pictures, Extended mass, bool square,
                                   std::function<void(const QString &)> showCaption,
                                   std::function<void(int)> showGauge)
    : drawings{}, listing(table, drawings[0].emplace(pictures.Picture(0), pictures.Geometry(0), mass, square),
                          std::move(showCaption), std::move(showGauge))
{
    for (int index = 1; index < MagnifiedPictures::Count; ++index)
        if (!pictures.Waiting(index))
            drawings[index].emplace(pictures.Picture(index), pictures.Geometry(index), mass, square);
}

void MagnifiedListing::TraceStart(Extended energy, Extended runEnd)
{
    listing.TraceStart(energy, runEnd);
    DrawEach(drawings, [&](SearchDrawing &drawing) { drawing.TraceStart(energy, runEnd); });
}

void MagnifiedListing::TracePoint(Extended r, Extended y)
{
    listing.TracePoint(r, y);
    DrawEach(drawings, [&](SearchDrawing &drawing) { drawing.TracePoint(r, y); });
}
