// morsevib-levels run as a program: its CSV, the manual check, errors and usage, the picture.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "diagram/diagram.h"
#include "diagram/leveldrawing.h"
#include "physics/morsespectrum.h"
#include "search/autosearch.h"
#include "search/defaults.h"
#include "tests/levelsprocess.h"
#include "tests/testpaths.h"

namespace {
// Under the given locale (LC_ALL), or the environment's when none is given.
Outcome RunLevels(const QStringList &arguments, const QString &locale = {})
{
    QProcess process;
    if (!locale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        process.setProcessEnvironment(environment);
    }
    return RunLevelsIn(process, arguments);
}

// The exact Morse level v for the H2 defaults.
double MorseH2(int v) { return double(MorseEnergy(Defaults::Molecule(), v)); }

double Number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}
} // namespace

TEST(LevelsCli, DefaultSearchPrintsLevelsBesideTheMorseSpectrum)
{
    const Outcome run = RunLevels({});
    ASSERT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    ASSERT_GE(run.out.size(), 11);
    EXPECT_EQ(run.out[0], "label,energy,v,morse");
    EXPECT_EQ(run.out[1], "0,0.26883,0,0.268829");
    for (int row = 1; row < run.out.size(); ++row) {
        const QStringList fields = run.out[row].split(u',');
        ASSERT_EQ(fields.size(), 4) << run.out[row].toStdString();
        const int level = row - 1;
        EXPECT_EQ(fields[0], QString::number(level));
        // H2's levels lie about 0.003 eV apart at the top, well apart from each other: the
        // nearest exact level is the one of the same number.
        EXPECT_EQ(fields[2], QString::number(level));
        EXPECT_NEAR(Number(fields[3]), MorseH2(level), 5e-6 * MorseH2(level));
        EXPECT_NEAR(Number(fields[1]), MorseH2(level), 0.003);
    }
}

TEST(LevelsCli, ManualCheck)
{
    const struct {
        const char *energy;
        const char *verdict;
    } cases[] = {{"0.2688", "yes"}, {"0.5", "no"}};
    for (const auto &c : cases) {
        const Outcome run = RunLevels({"--check", c.energy});
        ASSERT_EQ(run.exitCode, 0) << c.energy;
        ASSERT_EQ(run.out.size(), 2);
        ASSERT_TRUE(run.out[0].startsWith("tail,"));
        const QString tail = run.out[0].mid(5);
        // At most 12 significant digits: the digits from the first non-zero one on.
        EXPECT_LE(tail.section(QRegularExpression("[1-9]"), 1, -1, QString::SectionIncludeLeadingSep)
                      .count(QRegularExpression("[0-9]")),
                  12)
            << tail.toStdString();
        EXPECT_EQ(std::fabs(Number(tail)) < 0.05, QString(c.verdict) == "yes") << tail.toStdString();
        EXPECT_EQ(run.out[1], QString("level,") + c.verdict);
    }
}

// Numbers take the locale's decimal separator, as the window's fields do, and the point as well;
// where the point is the locale's separator, a comma is none (it would group thousands there).
// The same check under either spelling prints the same lines. (Windows takes the separator from
// the user's settings, not from LC_ALL.)
#ifndef _WIN32
TEST(LevelsCli, NumbersTakeTheLocalesSeparatorAndThePoint)
{
    const QStringList expected = RunLevels({"--check", "0.2688"}, "C").out;
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(expected[1], "level,yes");
    const struct {
        const char *locale;
        QStringList arguments;
        bool accepted;
    } cases[] = {
        {"ru_RU.UTF-8", {"--check", "0,2688"}, true},
        {"ru_RU.UTF-8", {"--check", "0.2688"}, true},
        {"ru_RU.UTF-8", {"--check", "0,2688", "--h", "0,0001", "--M", "0,504"}, true},
        {"de_DE.UTF-8", {"--check", "0.2688"}, true},
        {"C", {"--check", "0,2688"}, false},
        {"en_US.UTF-8", {"--check", "0,2688"}, false},
        {"ru_RU.UTF-8", {"--check", "0,2688.0"}, false},
        {"ru_RU.UTF-8", {"--check", "0,268,8"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.arguments.join(' ').toStdString());
        const Outcome run = RunLevels(c.arguments, QString::fromLatin1(c.locale));
        if (c.accepted) {
            EXPECT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
            EXPECT_EQ(run.out, expected);
        } else {
            EXPECT_EQ(run.exitCode, 2);
            ASSERT_EQ(run.err.size(), 1);
            EXPECT_TRUE(run.err[0].contains("--check ждёт число")) << run.err[0].toStdString();
        }
    }
}
#endif

// Failures print what the error box would say, with its full stop; levels found before stay.
TEST(LevelsCli, ErrorsExitWithOne)
{
    const struct {
        QStringList arguments;
        QString message;
        int levelsBefore;
    } cases[] = {
        {{"--check", "-0.5"},
         "Энергия E = -0.5 эВ ниже дна ямы: связанных уровней там нет, а проверять можно энергии выше -0.001 эВ и "
         "ниже глубины ямы D = 4.7471 эВ.",
         -1},
    };
    for (const auto &c : cases) {
        const Outcome run = RunLevels(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err, QStringList{c.message});
        if (c.levelsBefore >= 0) {
            ASSERT_EQ(run.out.size(), 1 + c.levelsBefore);
            EXPECT_TRUE(run.out[1].startsWith("+0,4.73"));
        }
    }
    const Outcome refused = RunLevels({"--step", "0"});
    EXPECT_EQ(refused.exitCode, 1);
    ASSERT_EQ(refused.err.size(), 1);
    EXPECT_TRUE(refused.err[0].contains("'0'"));
    EXPECT_TRUE(refused.err[0].endsWith(u'.'));
}

// A search or a check refused before it runs writes nothing to stdout, not even the CSV header:
// a script that reads the output sees no table where there are no results.
TEST(LevelsCli, ARefusedRunPrintsNothing)
{
    const struct {
        QStringList arguments;
        QString message; // part of the one line on stderr
    } cases[] = {
        {{"--step", "0"}, "Недопустимый шаг '0'"},
        {{"--h", "0"}, "Недопустимый шаг '0'"},
        {{"--step", "5e-6"}, "Недопустимый шаг '5e-6'"},
        {{"--E2", "0.5", "--h", "1e-8"}, "Недопустимый шаг '1e-8'"},
        {{"--check", "0.2689", "--h", "0"}, "Недопустимый шаг '0'"},
        {{"--check", "5"}, "Энергия E = 5 эВ не ниже глубины ямы D = 4.7471 эВ"},
        {{"--check", "4.7471"}, "Энергия E = 4.7471 эВ не ниже глубины ямы D = 4.7471 эВ"},
        {{"--molecule", "HCl", "--E1", "-0.5"}, "Начало интервала E1 = -0.5 эВ ниже дна ямы"},
        {{"--E1", "0", "--E2", "0"}, "Конец интервала E2 = 0 эВ не выше дна ямы"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome run = RunLevels(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.join(u'\n').toStdString();
        ASSERT_EQ(run.err.size(), 1);
        EXPECT_TRUE(run.err[0].contains(c.message)) << run.err[0].toStdString();
    }
}

// A coarse search step lists the levels it reaches, each beside its exact Morse level, and says
// how many it passed over with a finer step that finds them; a step so large that its refinement
// walks below 0 eV still ends on true levels. Each once failed with "Floating point division by
// zero." or "Invalid floating point operation.". A search from where no run can start (E1 at or
// below -0.001 eV) is refused with nothing printed, where the CSV header came before its failure.
TEST(LevelsCli, CoarseStepsListTheLevelsTheyReach)
{
    const struct {
        QStringList arguments;
        int leastRows;
    } cases[] = {
        {{"--step", "0.1"}, 10},
        {{"--step", "0.057", "--E2", "6"}, 10},
        {{"--molecule", "D2", "--step", "0.3", "--E2", "10"}, 3},
        {{"--molecule", "O2", "--step", "36547"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome run = RunLevels(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
        ASSERT_GE(run.out.size(), 1 + c.leastRows);
        EXPECT_EQ(run.out[0], "label,energy,v,morse");
        for (int row = 1; row < run.out.size(); ++row) {
            const QStringList cells = run.out[row].split(u',');
            ASSERT_EQ(cells.size(), 4) << run.out[row].toStdString();
            EXPECT_NEAR(cells[1].toDouble(), cells[3].toDouble(), 0.001) << run.out[row].toStdString();
        }
        EXPECT_TRUE(run.err.join(u' ').contains(QStringLiteral("Пропущено уровней"))) << run.err.join(u'\n').toStdString();
    }
    const Outcome below = RunLevels({"--molecule", "HCl", "--E1", "-0.5"});
    EXPECT_EQ(below.exitCode, 1);
    EXPECT_TRUE(below.out.isEmpty()) << below.out.join(u'\n').toStdString();
    EXPECT_EQ(below.err.size(), 1);
}

// At a radial step so fine that the potential table ends inside the well (1e-6 A), H2's upper
// levels are listed as at the default step; once v = 12 to 15 were said to be passed over and
// to be found "at 0.02 eV", a step coarser than the one used.
TEST(LevelsCli, AFineRadialStepKeepsTheUpperLevels)
{
    const Outcome run = RunLevels({"--E1", "4.3", "--E2", "4.56", "--h", "0.000001"});
    ASSERT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
    ASSERT_EQ(run.out.size(), 3) << run.out.join(u'\n').toStdString();
    EXPECT_TRUE(run.out[1].startsWith("+0,4.3701")) << run.out[1].toStdString();
    EXPECT_TRUE(run.out[1].endsWith(",12,4.3701")) << run.out[1].toStdString();
    EXPECT_TRUE(run.out[2].endsWith(",13,4.50816")) << run.out[2].toStdString();
    EXPECT_FALSE(run.err.join(u' ').contains(QStringLiteral("Пропущено"))) << run.err.join(u'\n').toStdString();
}

// Above D no level is bound. The default E2 is the molecule's D; a search whose E2 lies above D
// lists every level below D, says on stderr that it stopped at D and exits 0 (once it printed
// the levels, then "Invalid floating point operation", and exited 1). A check at or above D is
// refused in Russian, naming E and D, and writes no file.
TEST(LevelsCli, NothingIsBoundAboveD)
{
    const QStringList hcl = {"--R0", "1.2746", "--B", "1.868", "--D", "4.618", "--M", "0.9796"};
    const QString stoppedAtD = QStringLiteral("Поиск остановлен на D = 4.618 эВ: выше D связанных уровней нет.");
    const Outcome toD = RunLevels(hcl);
    ASSERT_EQ(toD.exitCode, 0) << toD.err.join(u'\n').toStdString();
    EXPECT_FALSE(toD.err.join(u' ').contains(stoppedAtD)); // E2 is D: nothing above it was asked for
    ASSERT_GE(toD.out.size(), 1 + 20);
    for (const QStringList &beyond : {QStringList{"--E2", "10"}, QStringList{"--E2", "4.7"}}) {
        SCOPED_TRACE(beyond.join(u' ').toStdString());
        const Outcome run = RunLevels(hcl + beyond);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, toD.out);
        ASSERT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.err.last().endsWith(stoppedAtD)) << run.err.join(u'\n').toStdString();
    }
    // H2 with E2 above D: the level above 4.7 eV, then the note.
    const Outcome h2 = RunLevels({"--E1", "4.7", "--E2", "5"});
    EXPECT_EQ(h2.exitCode, 0);
    ASSERT_EQ(h2.out.size(), 2);
    EXPECT_TRUE(h2.out[1].startsWith("+0,4.73")) << h2.out[1].toStdString();
    ASSERT_EQ(h2.err.size(), 1);
    EXPECT_TRUE(h2.err[0].contains(QStringLiteral("Поиск остановлен на D = 4.7471 эВ"))) << h2.err[0].toStdString();

    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files = {dir.filePath("levels.png"), dir.filePath("report.pdf"), dir.filePath("data.csv")};
    for (const QStringList &written : {QStringList{}, QStringList{"--png", files[0], "--figure", files[1], "--data", files[2]}}) {
        const Outcome check = RunLevels(hcl + QStringList{"--check", "5"} + written);
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_TRUE(check.out.isEmpty());
        EXPECT_EQ(check.err, QStringList{QStringLiteral("Энергия E = 5 эВ не ниже глубины ямы D = 4.618 эВ: выше D "
                                                        "связанных уровней нет, проверять там нечего.")});
        for (const QString &file : files)
            EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    }
}

// The picture is the one the program draws: the same search made here on a bitmap of that size.
TEST(LevelsCli, PngIsTheDrawnDiagram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("levels.png");
    const Outcome run = RunLevels({"--E2", "1.3", "--square", "--png", file, "--size", "320x240"});
    ASSERT_EQ(run.exitCode, 0);
    QImage written(file);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(320, 240));

    const MorseModel model = Defaults::Molecule();
    PlotGeometry geometry;
    TBitmap bitmap;
    bitmap.SetHeight(240);
    bitmap.SetWidth(320);
    DrawDiagram(AcceptedMolecule(model), geometry, bitmap, 320, 240);
    struct Drawing : AutoSearchSink {
        SearchDrawing drawing;
        int levels = 0;
        Drawing(TBitmap &bitmap, const PlotGeometry &geometry) : drawing(bitmap, geometry, Defaults::M, true, Defaults::RadialStep) {}
        void Progress(Extended) override {}
        void Gauge(int) override {}
        void Level(const FoundLevel &) override { ++levels; }
        void TraceStart(Extended energy, Extended runEnd) override { drawing.TraceStart(energy, runEnd); }
        void TracePoint(Extended r, Extended y) override { drawing.TracePoint(r, y); }
    } sink(bitmap, geometry);
    AutoSearch(AcceptedMolecule(model), {0, 1.3L, {Defaults::CoarseStep, "0.005"}, {Defaults::RadialStep, "0.0001"}}, sink);
    EXPECT_EQ(sink.levels, 3); // three levels below 1.3 eV
    EXPECT_TRUE(written.convertToFormat(QImage::Format_RGB32) == bitmap.Image().convertToFormat(QImage::Format_RGB32));

    const QString checkFile = dir.filePath("check.png");
    ASSERT_EQ(RunLevels({"--check", "0.27", "--png", checkFile}).exitCode, 0);
    EXPECT_EQ(QImage(checkFile).size(), QSize(kDesignClientWidth, kDesignClientHeight));
}

// A Russian folder and file name reach the program and its messages whole, whatever code page
// the system runs (Windows hands main() its arguments in the ANSI one).
TEST(LevelsCli, RussianFileNamesSurvive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Лаб работа")));
    const QString file = dir.filePath(QStringLiteral("Лаб работа/рисунок уровней.png"));
    const Outcome written = RunLevels({"--check", "0.27", "--png", file});
    EXPECT_EQ(written.exitCode, 0) << written.err.join('\n').toStdString();
    EXPECT_FALSE(QImage(file).isNull());

    const QString missing = dir.filePath(QStringLiteral("нет такой папки/рисунок уровней.png"));
    const Outcome refused = RunLevels({"--check", "0.27", "--png", missing});
    EXPECT_EQ(refused.exitCode, 1);
    ASSERT_EQ(refused.err.size(), 1);
    EXPECT_TRUE(refused.err[0].contains(QStringLiteral("нет такой папки"))) << refused.err[0].toStdString();
}

// One version number, set once in the build, is what --version prints, what the package's
// changelog names first and what the help book's contents page says.
TEST(LevelsCli, VersionIsTheReleases)
{
    const Outcome run = RunLevels({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringList{QStringLiteral("morsevib-levels " MORSEVIB_VERSION)});
    EXPECT_TRUE(run.err.isEmpty());
    QFile changelog(QStringLiteral(MORSEVIB_SOURCE_DIR "/packaging/changelog"));
    ASSERT_TRUE(changelog.open(QIODevice::ReadOnly));
    EXPECT_TRUE(changelog.readLine().startsWith("morsevib (" MORSEVIB_VERSION ")"));
    // The help book's contents page, beside the window program.
    QFile contents(QFileInfo(ProgramPath()).dir().filePath(QStringLiteral("morsevib-help/index.html")));
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(contents.readAll()).contains(QStringLiteral("Версия " MORSEVIB_VERSION "<")));
}
