// morsevib-levels judges what it is given as the window judges its fields, with the window's
// sentences: parameters «Принять/Обновить» would refuse end the run at once as a command line not
// understood (exit 2), energies and steps a check or a search would refuse as a refused run (exit
// 1); neither prints a row, nor writes a file. A search that fails on its way prints no table
// without a level, and nothing of the platform's English. No NaN or infinity is saved.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/levelsprocess.h"

namespace {
Outcome RunCli(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    return RunLevelsIn(process, arguments);
}

const QString kUsageTail = QStringLiteral(" (--help покажет, как вызывать программу)");
} // namespace

TEST(LevelsCliParameters, BadParametersAreRefusedInTheWindowsWords)
{
    const struct {
        QStringList arguments;
        QString sentence; // as the window's box says it, without its full stop
    } cases[] = {
        {{"--R0", "0"}, "Равновесное расстояние R0 должно быть больше нуля: введено 0"},
        {{"--R0", "-1"}, "Равновесное расстояние R0 должно быть больше нуля: введено -1"},
        {{"--B", "-1"}, "Константа Морза B должна быть больше нуля: введено -1"},
        {{"--D", "-1"}, "Глубина ямы D должна быть больше нуля: введено -1"},
        {{"--M", "0"}, "Приведённая масса M должна быть больше нуля: введено 0"},
        {{"--molecule", "HCl", "--M", "-0.5", "--check", "0.3"}, "Приведённая масса M должна быть больше нуля: введено -0.5"},
        // In the order R0, B, D, M, whatever order the options come in.
        {{"--M", "0", "--D", "-1", "--B", "-1"}, "Константа Морза B должна быть больше нуля: введено -1"},
        {{"--R0", "1e5"},
         "Потенциал V(r) = D·(1 − e^(−B·(r − R0)))² не вычисляется на рисунке: у стенки он больше наибольшего "
         "числа программы (около 10^4932). Равновесное расстояние R0 и константа Морза B должны быть такими, чтобы "
         "B·R0 было меньше 5600: введено R0 = 100000 Å, B = 1.944 1/Å, D = 4.7471 эВ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.join(u'\n').toStdString();
        EXPECT_EQ(run.err, QStringList{"morsevib-levels: " + c.sentence + kUsageTail});
    }
    // Numbers that are none are the command line's own refusal.
    for (const char *text : {"nan", "inf", "1e99999"}) {
        const Outcome run = RunCli({"--R0", QString::fromUtf8(text)});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, QStringList{"morsevib-levels: --R0 ждёт число, а не '" + QString::fromUtf8(text) + "'" + kUsageTail});
    }
}

// Energies and steps outside what a run can take, refused before anything is printed or written,
// as the window refuses them.
TEST(LevelsCliParameters, EnergiesAndStepsAreRefusedBeforeAnythingIsPrinted)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString data = folder.filePath(QStringLiteral("d.csv"));
    const struct {
        QStringList arguments;
        QString line;
    } cases[] = {
        {{"--check", "-0.5"},
         "Энергия E = -0.5 эВ ниже дна ямы: связанных уровней там нет, а проверять можно энергии выше -0.001 эВ и ниже "
         "глубины ямы D = 4.7471 эВ."},
        {{"--check", "-0.001"},
         "Энергия E = -0.001 эВ ниже дна ямы: связанных уровней там нет, а проверять можно энергии выше -0.001 эВ и "
         "ниже глубины ямы D = 4.7471 эВ."},
        {{"--E1", "-1"},
         "Начало интервала E1 = -1 эВ ниже дна ямы: связанных уровней там нет, а искать можно от энергий выше -0.001 "
         "эВ до глубины ямы D = 4.7471 эВ."},
        {{"--molecule", "HCl", "--E1", "-0.5"},
         "Начало интервала E1 = -0.5 эВ ниже дна ямы: связанных уровней там нет, а искать можно от энергий выше "
         "-0.001 эВ до глубины ямы D = 4.618 эВ."},
        {{"--E1", "5"},
         "Начало интервала E1 = 5 эВ не ниже глубины ямы D = 4.7471 эВ: выше D связанных уровней нет, искать там "
         "нечего."},
        {{"--E1", "0", "--E2", "0"},
         "Конец интервала E2 = 0 эВ не выше дна ямы: все связанные уровни лежат выше нуля, конец интервала должен "
         "быть больше нуля."},
        // An astronomic radial step once saved "NAN,,1" as the check's data.
        {{"--D", "0.504", "--check", "0.1", "--h", "3.18e4744", "--data", data},
         "Недопустимый шаг '3.18e4744': радиальный шаг должен быть не больше 0.1 Å, иначе расчёт пересекает яму за "
         "несколько шагов."},
        {{"--step", "0", "--h", "1e300"},
         "Недопустимый шаг '0': шаг должен быть больше нуля и не настолько мал, чтобы прибавление его не меняло "
         "величину, которую он продвигает."},
        {{"--h", "0.5", "--data", data},
         "Недопустимый шаг '0.5': радиальный шаг должен быть не больше 0.1 Å, иначе расчёт пересекает яму за "
         "несколько шагов."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.join(u'\n').toStdString();
        EXPECT_EQ(run.err, QStringList{c.line});
        EXPECT_FALSE(QFileInfo::exists(data));
    }
    // The longest step allowed is taken, and what it saves are numbers.
    const Outcome longest = RunCli({"--D", "0.504", "--check", "0.1", "--h", "0.1", "--data", data});
    EXPECT_EQ(longest.exitCode, 0) << longest.err.join(u'\n').toStdString();
    QFile saved(data);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray numbers = saved.readAll().toUpper();
    EXPECT_FALSE(numbers.contains("NAN") || numbers.contains("INF")) << numbers.left(300).toStdString();
}

// A search that fails after it started (or is refused before, where that can be known) prints no
// table without a level and speaks Russian.
TEST(LevelsCliParameters, ASearchThatFailsPrintsNoEmptyTable)
{
    for (const QStringList &arguments : {QStringList{"--molecule", "O2", "--step", "36547"},
                                         QStringList{"--molecule", "HCl", "--E1", "-0.5"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Outcome run = RunCli(arguments);
        EXPECT_FALSE(run.crashed);
        // Where the search can take the step it lists levels; where it fails, nothing is printed.
        if (run.exitCode != 0) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.out.isEmpty()) << run.out.join(u'\n').toStdString();
            ASSERT_FALSE(run.err.isEmpty());
        } else {
            EXPECT_GE(run.out.size(), 2);
        }
        EXPECT_FALSE(run.err.join(u' ').contains(QStringLiteral("floating point"), Qt::CaseInsensitive))
            << run.err.join(u'\n').toStdString();
    }
}
