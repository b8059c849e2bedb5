// morsevib-levels: the automatic search, or one manual check, of the lab program without its
// window. Prints the levels as CSV beside the exact Morse spectrum, and can write the diagram
// that the main window would show.
#include <QImage>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <exception>

#include "physics/morsespectrum.h"
#include "cli/options.h"
#include "cli/picturefile.h"
#include "diagram/diagram.h"
#include "platform/gui/errortext.h"
#include "platform/gui/numtext.h"
#include "search/autosearch.h"
#include "search/manualcheck.h"

namespace {
void PrintLine(FILE *stream, const QString &line)
{
    std::fputs(line.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// The search as "&Поиск" makes it, then one CSV row per level the table shows.
void PrintLevels(MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, const LevelsOptions &options)
{
    PlainLevelTable table;
    std::exception_ptr failure;
    try {
        AutoSearch(model, geometry, bitmap, table,
                   AutoSearchInput{options.E1, options.E2, options.Step, options.SpaceStep, options.Square}, {});
    } catch (...) {
        // The levels found before a failure stay in the table, as they do in the window.
        failure = std::current_exception();
    }
    PrintLine(stdout, "label,energy,v,morse");
    // The last row is the one prepared for a further level: blank, or empty after a failure.
    for (int row = 1; row < table.RowCount() - 1; ++row) {
        const QString energy = table.Cell(1, row);
        QString v, morse;
        if (const auto nearest = NearestMorseLevel(model, StrToFloat(energy))) {
            v = QString::number(nearest->v);
            morse = FloatToStrF(nearest->energy, 6, 0);
        }
        PrintLine(stdout, table.Cell(0, row) + u',' + energy + u',' + v + u',' + morse);
    }
    if (failure)
        std::rethrow_exception(failure);
}

// One check as "&Проверить" makes it.
void PrintCheck(MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, const LevelsOptions &options)
{
    LevelProgression progression;
    const ManualCheckResult result =
        CheckEnergy(model, geometry, progression, bitmap, *options.Check, options.SpaceStep, options.Square);
    PrintLine(stdout, "tail," + FloatToStrF(result.Tail, 12, 0));
    PrintLine(stdout, QStringLiteral("level,") + (result.IsLevel ? "yes" : "no"));
}

bool WritePicture(const TBitmap &bitmap, const QString &file)
{
    QString error;
    if (WritePngFile(bitmap.Image(), file, error))
        return true;
    PrintLine(stderr, WithFullStop(error));
    return false;
}

int Run(const LevelsOptions &options)
{
    MorseModel model;
    PlotGeometry geometry;
    TBitmap bitmap;
    bitmap.SetHeight(options.Height);
    bitmap.SetWidth(options.Width);
    try {
        AcceptParameters(model, options.R0, options.B, options.D, options.M);
        DrawDiagram(model, geometry, bitmap, options.Width, options.Height);
        if (options.Check)
            PrintCheck(model, geometry, bitmap, options);
        else
            PrintLevels(model, geometry, bitmap, options);
    } catch (...) {
        // The window keeps showing what was drawn before the failure.
        if (options.Png)
            WritePicture(bitmap, *options.Png);
        throw;
    }
    std::fflush(stdout);
    return options.Png && !WritePicture(bitmap, *options.Png) ? kExitFailure : kExitSuccess;
}
} // namespace

int main(int argc, char **argv)
{
#ifdef SIGXFSZ
    // Past a file size limit a write is to fail and be reported, not to end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    SetDecimalSeparator(u'.');
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QString error;
    const std::optional<LevelsOptions> options = ParseLevelsOptions(arguments, error);
    if (!options) {
        PrintLine(stderr, "morsevib-levels: " + error + " (--help shows the usage)");
        return kExitUsage;
    }
    if (options->Help) {
        std::fputs(LevelsUsage().toUtf8().constData(), stdout);
        return 0;
    }
    try {
        return Run(*options);
    } catch (const std::exception &e) {
        // What the error box would say.
        std::fflush(stdout);
        PrintLine(stderr, WithFullStop(ErrorText(e)));
        return kExitFailure;
    }
}
