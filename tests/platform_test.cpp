// Number texts, the default exception handler, message boxes, hints and the 16-colour canvas.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/errors.h"
#include "platform/core/fpcheck.h"
#include "platform/core/rounding.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/delimitedtext.h"
#include "platform/gui/numtext.h"
#include "platform/widgets/application.h"
#include "platform/widgets/filechooser.h"
#include "platform/widgets/hints.h"
#include "platform/widgets/messagebox.h"
#include "tests/messagerecorder.h"
#include "tests/scopes.h"

namespace {

TEST(NumberTexts, GeneralFormatWritesTheDefaultsWithTheLocaleSeparator)
{
    const struct {
        long double value;
        const char *point, *comma;
    } cases[] = {
        {0.7415L, "0.7415", "0,7415"}, {1.944L, "1.944", "1,944"},   {4.7471L, "4.7471", "4,7471"},
        {0.504L, "0.504", "0,504"},    {0.0001L, "0.0001", "0,0001"}, {0.0L, "0", "0"},
        {0.005L, "0.005", "0,005"},    {-12.5L, "-12.5", "-12,5"},    {1e15L, "1E15", "1E15"},
        {123456789012345.0L, "123456789012345", "123456789012345"},   {0.00001L, "1E-5", "1E-5"},
    };
    for (const auto &c : cases) {
        {
            DecimalSeparatorScope point(u'.');
            EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.point)) << c.point;
        }
        DecimalSeparatorScope comma(u',');
        EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.comma)) << c.comma;
    }
}

TEST(NumberTexts, GeneralFormatWithPrecisionAndExponentPadding)
{
    DecimalSeparatorScope point(u'.');
    const struct {
        long double value;
        int precision, exponentDigits;
        const char *text;
    } cases[] = {
        {37.5L, 4, 3, "37.5"},          {0.0L, 4, 3, "0"},
        {99.99999L, 4, 3, "100"},        {9999.5L, 4, 3, "1E004"},
        {1234.4L, 4, 3, "1234"},         {0.00009999L, 4, 3, "9.999E-005"},
        {0.00009999995L, 4, 3, "0.0001"}, {-1.5e-7L, 4, 3, "-1.5E-007"},
        {0.271234567L, 6, 0, "0.271235"}, {123456.4L, 6, 0, "123456"},
        {1234567.0L, 6, 0, "1.23457E6"},  {0.000012345L, 6, 0, "1.2345E-5"},
        {2.0L, 6, 0, "2"},               {-0.78L, 6, 0, "-0.78"},
        // A half goes up, also where binary holds the number a hair below the half.
        {1.5625L, 4, 3, "1.563"},         {1234.5L, 4, 3, "1235"},
        {-2.5L, 1, 0, "-3"},              {1.265775L, 6, 0, "1.26578"},
        {1.265775L - 2e-18L, 6, 0, "1.26578"}, {1.2657749L, 6, 0, "1.26577"},
        {0.99999995L, 7, 0, "1"},         {999999.5L, 6, 0, "1E6"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.precision, c.exponentDigits), QString::fromLatin1(c.text)) << c.text;
}

// Every text written for a finite value reads back, also at the ends of the extended range: a
// value just below the largest one is cut where rounding would carry it past the top, and
// reads back within one unit of its last digit; elsewhere within half of one.
TEST(NumberTexts, WhatIsWrittenAtTheEndsOfTheRangeReadsBack)
{
    DecimalSeparatorScope point(u'.');
    const long double top = std::numeric_limits<long double>::max();
    const long double bottom = std::numeric_limits<long double>::denorm_min();
    const struct {
        long double value;
        int precision;
        const char *text; // nullptr: any text that reads back
    } cases[] = {
        {1.16257730146069770188e+4932L, 2, "1.1E4932"},
        {1.16257730146069770188e+4932L, 1, "1E4932"},
        {1.16257730146069770188e+4932L, 3, "1.16E4932"},
        {top, 1, "1E4932"},
        {top, 2, "1.1E4932"},
        {top, 3, "1.18E4932"},
        {top, 6, "1.18973E4932"},
        {top, 15, "1.18973149535723E4932"},
        {top, 18, "1.18973149535723176E4932"},
        {-top, 4, "-1.189E4932"},
        {std::nextafter(top, 0.0L), 18, nullptr},
        {1.18966e4932L, 5, "1.1897E4932"}, // up to the top a half still rounds up
        {9.96e4931L, 2, "1E4932"},
        {bottom, 1, "4E-4951"},
        {bottom, 18, nullptr},
        {-bottom, 3, nullptr},
        {std::numeric_limits<long double>::min(), 18, nullptr},
    };
    for (const auto &c : cases) {
        const QString text = FloatToStrF(c.value, c.precision, 0);
        SCOPED_TRACE(text.toStdString());
        if (c.text) {
            EXPECT_EQ(text, QString::fromLatin1(c.text));
        }
        long double back = 0;
        ASSERT_NO_THROW(back = StrToFloat(text));
        const long double unit = std::pow(10.0L, std::floor(std::log10(std::fabs(c.value))) - c.precision + 1);
        const long double lastBit = std::nextafter(std::fabs(c.value), 0.0L) - std::fabs(c.value);
        EXPECT_LE(std::fabs(back - c.value), std::fabs(c.value) >= 1e4932L ? unit : unit / 2 - lastBit);
    }
}

TEST(NumberTexts, ParsesTheNumberSyntax)
{
    DecimalSeparatorScope point(u'.');
    const struct {
        const char *text;
        long double value;
    } cases[] = {
        {"0.7415", 0.7415L}, {" 1.5 ", 1.5L}, {"1e3", 1000.0L}, {"-2.5E-1", -0.25L}, {"+3", 3.0L},
        {".5", 0.5L},        {"5.", 5.0L},    {"0", 0.0L},      {"1E-5000", 0.0L},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToFloat(QString::fromLatin1(c.text)), c.value) << c.text;
    // Parsing is exact: the same value as the compiler's reading of the literal.
    EXPECT_EQ(StrToFloat(QStringLiteral("4.7471")), 4.7471L);
}

TEST(NumberTexts, RefusesWhatIsNoNumberWithThePlatformMessage)
{
    DecimalSeparatorScope point(u'.');
    for (const char *text : {"", "abc", "1,5", "1.2.3", "1e", "--1", "1 2", "0x10", "inf", "nan", ".", "1e99999", "۱"}) {
        try {
            StrToFloat(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid floating point value");
        }
    }
}

TEST(NumberTexts, CommaLocaleRefusesAPoint)
{
    DecimalSeparatorScope comma(u',');
    EXPECT_EQ(StrToFloat(QStringLiteral("0,7415")), 0.7415L);
    EXPECT_THROW(StrToFloat(QStringLiteral("0.7415")), EConvertError);
}

// Cells that hold the separator, a quote or a line break are quoted so that a spreadsheet reads
// them back as one cell; all others go as they are.
TEST(DelimitedText, QuotesOnlyTheCellsThatNeedIt)
{
    const struct {
        QStringList cells;
        QChar separator;
        QString line;
    } cases[] = {
        {{"+0", "0,270086"}, u'\t', "+0\t0,270086\n"},
        {{"+0", "0,270086"}, u';', "+0;0,270086\n"},
        {{"+0", "0,270086"}, u',', "+0,\"0,270086\"\n"},
        {{"a \"b\"", " "}, u',', "\"a \"\"b\"\"\", \n"},
        {{"two\nlines", "tab\there"}, u'\t', "\"two\nlines\"\t\"tab\there\"\n"},
        {{"", ""}, u'\t', "\t\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DelimitedText({c.cells}, c.separator), c.line) << c.line.toStdString();
    EXPECT_EQ(DelimitedText({{"a"}, {"b", "c"}}, u';'), QStringLiteral("a\nb;c\n"));
}

// The real dialog, answered from inside its modal loop: Russian labels, the suggested name, and
// the file type's suffix added to a name typed without one.
TEST(FileChooser, RealDialogSuggestsTheNameAndAddsTheSuffix)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString suggested, accept, typed;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        suggested = dialog->selectedFiles().value(0);
        accept = dialog->labelText(QFileDialog::Accept);
        dialog->selectFile(QStringLiteral("levels"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString chosen = ChooseSaveFile({nullptr, QStringLiteral("Сохранить таблицу"),
                                           folder.filePath(QStringLiteral("first.csv")),
                                           QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("csv")});
    EXPECT_EQ(suggested, folder.filePath(QStringLiteral("first.csv")));
    EXPECT_EQ(accept, QStringLiteral("Сохранить"));
    EXPECT_EQ(chosen, folder.filePath(QStringLiteral("levels.csv")));
    // The next suggestion is in the folder chosen.
    EXPECT_EQ(QFileInfo(SuggestedSavePath(QStringLiteral("png"))).absolutePath(), QFileInfo(chosen).absolutePath());
    EXPECT_TRUE(SuggestedSavePath(QStringLiteral("png")).endsWith(QStringLiteral(".png")));
}

// Opening the save dialog and cancelling it, or saving through it, leaves nothing in the user's
// settings: Qt's dialog would keep its history under "QtProject" there, in a file in ~/.config or
// under the registry key HKEY_CURRENT_USER\Software\QtProject.
TEST(FileChooser, TheDialogWritesNothingIntoTheUsersSettings)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
#ifdef Q_OS_WIN
    QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
    if (software.childGroups().contains(QStringLiteral("QtProject")))
        GTEST_SKIP() << "this user has QtProject settings of other programs; run it where there are none";
#else
    // Where Qt keeps the user's settings on Linux, for this test's process alone.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (!QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName().startsWith(config.path()))
        GTEST_SKIP() << "the settings' folder was fixed earlier in this process (run this test alone)";
#endif
    // Settings that were there before stay as they were.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).setValue(QStringLiteral("Other/kept"), 1);
    for (const bool save : {false, true}) {
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (save) {
                dialog->selectFile(QStringLiteral("levels"));
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                QMetaObject::invokeMethod(dialog, "reject");
            }
        });
        const QString chosen = ChooseSaveFile({nullptr, QStringLiteral("Сохранить таблицу"),
                                               folder.filePath(QStringLiteral("first.csv")),
                                               QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("csv")});
        EXPECT_EQ(chosen.isEmpty(), !save);
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        EXPECT_EQ(settings.allKeys(), QStringList{QStringLiteral("Other/kept")}) << (save ? "saved" : "cancelled");
    }
    // Without settings before, none are left after.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).clear();
#ifdef Q_OS_WIN
    software.remove(QStringLiteral("QtProject"));
    software.sync();
#else
    QFile::remove(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName());
#endif
    QTimer::singleShot(0, [] { QMetaObject::invokeMethod(QApplication::activeModalWidget(), "reject"); });
    ChooseSaveFile({nullptr, QStringLiteral("Сохранить таблицу"), folder.filePath(QStringLiteral("first.csv")),
                    QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("csv")});
#ifdef Q_OS_WIN
    EXPECT_FALSE(QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat)
                     .childGroups()
                     .contains(QStringLiteral("QtProject")));
#else
    EXPECT_TRUE(QDir(config.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << QDir(config.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
#endif
}

TEST(FloatingPoint, DomainFailuresRaiseThePlatformExceptions)
{
    EXPECT_THROW(fp::Ln(-1), EInvalidOp);
    EXPECT_THROW(fp::Ln(0), EZeroDivide);
    EXPECT_THROW(fp::Log10(0), EZeroDivide);
    EXPECT_THROW(fp::Div(1, 0), EZeroDivide);
    EXPECT_THROW(fp::Div(0, 0), EInvalidOp);
    EXPECT_THROW(fp::Exp(20000), EOverflow);
    EXPECT_EQ(fp::Exp(-20000), 0); // underflow passes silently
    EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
    EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const struct {
        long double x;
        long long r;
    } cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}, {2.4999L, 2}, {2.5001L, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(Round(c.x), c.r) << double(c.x);
    EXPECT_THROW(Round(std::numeric_limits<long double>::quiet_NaN()), EInvalidOp);
    EXPECT_EQ(RoundPixel(1e12L), 1 << 30); // clipped far outside any picture instead of wrapping
    EXPECT_EQ(Frac(-2.75L), -0.75L);
}

TEST(DefaultExceptionHandler, ShowsTheTitleErrorIconAndFullStopRule)
{
    TApplication::Instance().Title = QStringLiteral("Колебательные состояния двухатомной молекулы");
    const struct {
        const char *message, *shown;
    } cases[] = {
        {"Floating point division by zero", "Floating point division by zero."},
        {"'x' is not a valid floating point value", "'x' is not a valid floating point value."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Ends with an exclamation!", "Ends with an exclamation!"},
        {"Шаг слишком мал", "Шаг слишком мал."},
        {"Ends with a digit 7", "Ends with a digit 7."}, // '7' sorts after '.'
        {"Ends with a comma,", "Ends with a comma,"},
    };
    for (const auto &c : cases) {
        MessageRecorder recorder;
        Guarded([&] { throw Exception(c.message); })();
        ASSERT_EQ(recorder.boxes.size(), 1);
        EXPECT_EQ(recorder.boxes[0].kind, MessageKind::Error);
        EXPECT_EQ(recorder.boxes[0].caption, TApplication::Instance().Title);
        EXPECT_EQ(recorder.boxes[0].text, QString::fromUtf8(c.shown));
    }
}

TEST(DefaultExceptionHandler, GuardedHandlerReturnsNormallyAndTakesSignalArguments)
{
    MessageRecorder recorder;
    int calls = 0;
    auto handler = Guarded([&](bool checked) {
        ++calls;
        if (checked)
            throw EZeroDivide();
    });
    handler(false);
    handler(true);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("Вычисление не удалось: деление на ноль. Проверьте введённые числа."));
}

// A failure of the platform's own that no caller worded reaches the student in Russian all the same.
TEST(DefaultExceptionHandler, ThePlatformsOwnFailuresAreShownInRussian)
{
    MessageRecorder recorder;
    Guarded([] { throw EInvalidOp(); })();
    Guarded([] { throw EOverflow(); })();
    Guarded([] { StrToFloat(QStringLiteral("0,3x"), u'.'); })();
    ASSERT_EQ(recorder.boxes.size(), 3);
    EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("Вычисление не удалось: недопустимая операция (например, логарифм "
                                                     "отрицательного числа). Проверьте введённые числа."));
    EXPECT_EQ(recorder.boxes[1].text, QStringLiteral("Вычисление не удалось: число вышло за наибольшее, какое может "
                                                     "представить программа (около 10^4932). Проверьте введённые числа."));
    EXPECT_EQ(recorder.boxes[2].text, QStringLiteral("'0,3x' — не число."));
}

TEST(MessageBoxes, RealModalBoxHasCaptionIconTextAndOneOk)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    ShowMessage(MessageKind::Information, QStringLiteral("Первый уровень энергии найден!"));
    EXPECT_EQ(title, QStringLiteral("Информация"));
    EXPECT_EQ(text, QStringLiteral("Первый уровень энергии найден!"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, 1);
}

TEST(Hints, NearestEnclosingHintAndShowHintInheritance)
{
    QWidget form;
    auto *group = new QGroupBox(&form);
    auto *button = new QPushButton(group);
    auto *label = new QLabel(group);
    auto *bare = new QLabel(&form);
    SetHint(group, QStringLiteral("Параметры программы."));
    SetShowHint(group, false);
    SetHint(button, QStringLiteral("Принять."));
    SetHint(label, QStringLiteral("Глубина."));
    SetShowHint(label, true);

    EXPECT_EQ(EffectiveHint(button), QStringLiteral("Принять."));
    EXPECT_EQ(EffectiveHint(bare), QString());
    auto *inner = new QLabel(group);
    EXPECT_EQ(EffectiveHint(inner), QStringLiteral("Параметры программы."));

    ApplyHintTooltips(&form);
    EXPECT_EQ(group->toolTip(), QString());  // hints off for the group box
    EXPECT_EQ(button->toolTip(), QString()); // and for the button, which takes its setting
    EXPECT_EQ(label->toolTip(), QStringLiteral("Глубина."));
}

TEST(Canvas, LinesExcludeTheirEndPixelAndColoursStayExact)
{
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    bitmap.SetWidth(10);
    bitmap.SetHeight(5);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(bitmap.Canvas().Pixel(9, 4), qRgb(255, 255, 255)); // new area is white

    TCanvas &canvas = bitmap.Canvas();
    canvas.PenColor = qRgb(255, 0, 0);
    canvas.MoveTo(1, 2);
    canvas.LineTo(6, 2);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(canvas.Pixel(x, 2), x >= 1 && x < 6 ? qRgb(255, 0, 0) : qRgb(255, 255, 255)) << x;
    EXPECT_EQ(canvas.PenPos(), QPoint(6, 2));
    canvas.LineTo(6, 2); // to itself: nothing
    EXPECT_EQ(canvas.Pixel(6, 2), qRgb(255, 255, 255));

    for (QRgb colour : {qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(255, 255, 255)}) {
        canvas.SetPixel(3, 3, colour);
        EXPECT_EQ(canvas.Pixel(3, 3), colour);
    }
    canvas.SetPixel(-1, 100, qRgb(0, 0, 0)); // clipped, no failure
    canvas.BrushColor = qRgb(0, 0, 255);
    canvas.FillRect(QRect(QPoint(8, 3), QPoint(20, 20)));
    EXPECT_EQ(canvas.Pixel(9, 4), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(7, 4), qRgb(255, 255, 255));

    bitmap.SetWidth(4); // shrinking keeps the top-left part
    EXPECT_EQ(canvas.Pixel(3, 2), qRgb(255, 0, 0));
}

TEST(Canvas, FarEndpointsAreClippedQuickly)
{
    TBitmap bitmap;
    bitmap.SetWidth(20);
    bitmap.SetHeight(20);
    TCanvas &canvas = bitmap.Canvas();
    canvas.PenColor = qRgb(0, 0, 0);
    canvas.MoveTo(0, 10);
    canvas.LineTo(1 << 30, 10);
    EXPECT_EQ(canvas.Pixel(19, 10), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.PenPos(), QPoint(1 << 30, 10));
}

} // namespace
