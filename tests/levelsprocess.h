#pragma once
// morsevib-levels run as its own process, as a user runs it.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "tests/testpaths.h"

// What a run printed; a run that did not start or end fails the test and counts as crashed.
struct Outcome {
    bool crashed = true;
    int exitCode = -1; // -1 when it crashed
    QStringList out;   // lines
    QStringList err;
};

// Starts morsevib-levels with `arguments` in `process`, which the caller has set up (its
// environment, an output file, what runs in the child), waits for it and takes what it printed.
inline Outcome RunLevelsIn(QProcess &process, const QStringList &arguments)
{
    process.start(LevelsProgramPath(), arguments);
    Outcome outcome;
    if (!process.waitForFinished(120000)) {
        ADD_FAILURE() << LevelsProgramPath().toStdString() << " " << arguments.join(u' ').toStdString()
                      << " did not run to its end: " << process.errorString().toStdString();
        return outcome;
    }
    outcome.crashed = process.exitStatus() != QProcess::NormalExit;
    outcome.exitCode = outcome.crashed ? -1 : process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    outcome.err = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return outcome;
}
