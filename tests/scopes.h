#pragma once
// Settings a test changes for its own duration and that are put back when it ends, also when it
// fails half way.
#include <QChar>
#include <QString>

#include "platform/gui/numtext.h"
#include "platform/widgets/application.h"

// The decimal separator: the given one for the scope, then the system's again.
class DecimalSeparatorScope {
public:
    DecimalSeparatorScope() = default;
    explicit DecimalSeparatorScope(QChar separator) { SetDecimalSeparator(separator); }
    ~DecimalSeparatorScope() { ResetDecimalSeparator(); }
    DecimalSeparatorScope(const DecimalSeparatorScope &) = delete;
    DecimalSeparatorScope &operator=(const DecimalSeparatorScope &) = delete;
};

// The application's help file: the given one for the scope, then the one before.
class HelpFileScope {
public:
    explicit HelpFileScope(const QString &helpFile) : previous(TApplication::Instance().HelpFile)
    {
        TApplication::Instance().HelpFile = helpFile;
    }
    ~HelpFileScope() { TApplication::Instance().HelpFile = previous; }
    HelpFileScope(const HelpFileScope &) = delete;
    HelpFileScope &operator=(const HelpFileScope &) = delete;

private:
    QString previous;
};
