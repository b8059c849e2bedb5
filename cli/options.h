#pragma once
// The command line of morsevib-levels.
#include <QString>
#include <QStringList>
#include <optional>

struct LevelsOptions {
    // The main window's fields, as texts, with the program's start-up values.
    QString R0 = "0.7415";
    QString B = "1.944";
    QString D = "4.7471";
    QString M = "0.504";
    QString E1 = "0";
    QString E2 = "4.7471";
    QString Step = "0.005";       // edStepAuto
    QString SpaceStep = "0.0001"; // edStepAuto2, or edStepManual with --check
    bool Square = false;
    std::optional<QString> Check; // edE: one manual check instead of the search
    std::optional<QString> Png;
    int Width = 463; // client area of the picture
    int Height = 445;
    bool Help = false;
};

// Exit codes: the search or check ran and the picture, if asked for, was written; the search,
// the check or the writing failed (the error box's message on stderr, the levels found until
// then on stdout, no partial picture file); the command line was not understood.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Parses the arguments after the program name. On a bad option or number returns nothing and
// sets `error` to a one-line reason. Numbers are read as the program reads its fields.
std::optional<LevelsOptions> ParseLevelsOptions(const QStringList &arguments, QString &error);

QString LevelsUsage();
